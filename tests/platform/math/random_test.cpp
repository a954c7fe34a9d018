#include <gtest/gtest.h>

#include <vector>

#include "math_expect.h"

namespace eng {
namespace {

std::vector<float> Draw(int seed) {
  Random::InitState(seed);
  std::vector<float> values;
  for (int i = 0; i < 16; ++i) values.push_back(Random::Range(-1000.0f, 1000.0f));
  for (int i = 0; i < 16; ++i) values.push_back(static_cast<float>(Random::Range(0, 1000000)));
  return values;
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draw(42), Draw(42));
  EXPECT_EQ(Draw(-7), Draw(-7));
  EXPECT_NE(Draw(42), Draw(43));

  Random::InitState(5);
  Random::value();
  const Random::State saved = Random::state();
  const float next = Random::value();
  Random::SetState(saved);
  EXPECT_EQ(Random::value(), next);
}

TEST(Random, RangesStayInBounds) {
  Random::InitState(1234);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int n = Random::Range(3, 7);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 7);
    sawLow |= n == 3;
    sawHigh |= n == 6;
    const float f = Random::Range(-2.0f, 5.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 5.0f);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  const int wide = Random::Range(-2147483647 - 1, 2147483647);
  EXPECT_LT(wide, 2147483647);
}

}  // namespace
}  // namespace eng
