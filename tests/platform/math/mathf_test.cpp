#include "platform/math/mathf.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct Case3 {
  float a, b, c, expected;
};

TEST(Mathf, RepeatWrapsIntoLength) {
  for (const Case3& k : {Case3{5.0f, 3.0f, 0, 2.0f},
                         {-1.0f, 3.0f, 0, 2.0f},
                         {3.0f, 3.0f, 0, 0.0f},
                         {0.0f, 3.0f, 0, 0.0f},
                         {-370.0f, 360.0f, 0, 350.0f},
                         {725.0f, 360.0f, 0, 5.0f}}) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(k.a, k.b), k.expected) << k.a << " in " << k.b;
  }
}

TEST(Mathf, DeltaAngleIsShortestInHalfOpenRange) {
  for (const Case3& k : {Case3{0, 90, 0, 90},
                         {0, 270, 0, -90},
                         {350, 10, 0, 20},
                         {10, 350, 0, -20},
                         {0, 180, 0, 180},
                         {180, 0, 0, 180},
                         {0, -180, 0, 180},
                         {0, 540, 0, 180},
                         {45, 45, 0, 0},
                         {-720, 30, 0, 30}}) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(k.a, k.b), k.expected) << k.a << " -> " << k.b;
  }
}

TEST(Mathf, LerpAngleGoesTheShortWayWithTClamped) {
  for (const Case3& k : {Case3{350, 10, 0.5f, 360},
                         {10, 350, 0.5f, 0},
                         {0, 90, 2.0f, 90},
                         {0, 90, -1.0f, 0},
                         {170, -170, 0.5f, 180}}) {
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(k.a, k.b, k.c), k.expected) << k.a << " -> " << k.b;
  }
}

TEST(Mathf, LerpClampsAndUnclampedDoesNot) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
  for (const Case3& k : {Case3{0, 10, 3, 3},
                         {0, 10, 20, 10},
                         {0, -10, 3, -3},
                         {5, 5, 1, 5},
                         {9.5f, 10, 1, 10},
                         {0, 10, 0, 0}}) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(k.a, k.b, k.c), k.expected) << k.a << " -> " << k.b;
  }
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Mathf, InverseLerpIsClampedAndZeroForEmptyRange) {
  for (const Case3& k : {Case3{0, 10, 5, 0.5f},
                         {0, 10, 20, 1},
                         {0, 10, -5, 0},
                         {10, 0, 2.5f, 0.75f},
                         {3, 3, 3, 0},
                         {3, 3, 10, 0}}) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(k.a, k.b, k.c), k.expected);
  }
}

TEST(Mathf, ApproximatelyUsesRelativeAndTinyAbsoluteTolerance) {
  struct Case {
    float a, b;
    bool equal;
  };
  for (const Case& k : {Case{1.0f, 1.0f + 5e-7f, true},
                        {1.0f, 1.00001f, false},
                        {1e6f, 1e6f + 0.5f, true},
                        {0.0f, 1e-44f, true},
                        {0.0f, 1e-30f, false},
                        {0.0f, 0.0f, true},
                        {-1.0f, 1.0f, false}}) {
    EXPECT_EQ(Mathf::Approximately(k.a, k.b), k.equal) << k.a << " vs " << k.b;
  }
}

TEST(Mathf, RoundingHalvesGoToEven) {
  struct Case {
    float value;
    int expected;
  };
  for (const Case& k : {Case{2.5f, 2},
                        {3.5f, 4},
                        {-2.5f, -2},
                        {-3.5f, -4},
                        {0.5f, 0},
                        {1.5f, 2},
                        {2.4f, 2},
                        {2.6f, 3},
                        {-0.4f, 0}}) {
    EXPECT_EQ(Mathf::RoundToInt(k.value), k.expected) << k.value;
    EXPECT_EQ(Mathf::Round(k.value), static_cast<float>(k.expected)) << k.value;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, FixDegreesFoldsIntoHalfOpenRange) {
  struct Case {
    float value, expected;
  };
  for (const Case& k : {Case{360, 0},
                        {190, -170},
                        {-180, 180},
                        {180, 180},
                        {-190, 170},
                        {0, 0},
                        {720, 0},
                        {-1, -1},
                        {540, 180}}) {
    EXPECT_FLOAT_EQ(Mathf::FixDegrees(k.value), k.expected) << k.value;
  }
}

TEST(Mathf, SignOfZeroIsOne) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
}

TEST(Mathf, PingPongAndSmoothStep) {
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
  float velocity = 0;
  float value = 0;
  for (int frame = 0; frame < 600; ++frame) {
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f) << "frame " << frame;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  velocity = 0;
  const float capped = Mathf::SmoothDamp(0, 100, velocity, 0.1f, 5.0f, 0.1f);
  EXPECT_LE(capped, 5.0f * 0.1f + 1e-4f);
}

}  // namespace
}  // namespace eng
