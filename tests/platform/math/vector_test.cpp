#include <gtest/gtest.h>

#include "math_expect.h"

namespace eng {
namespace {

using eng::testing::Near;

TEST(Vector, NormalisingBelowMinimumLengthGivesZero) {
  struct Case {
    Vector3 v;
    Vector3 expected;
  };
  for (const Case& k : {Case{{3, 0, 4}, {0.6f, 0, 0.8f}},
                        {{1e-5f, 0, 0}, Vector3::zero},
                        {{0, 9e-6f, 0}, Vector3::zero},
                        {{2e-5f, 0, 0}, Vector3::right},
                        {Vector3::zero, Vector3::zero}}) {
    EXPECT_TRUE(Near(k.v.normalized(), k.expected));
    Vector3 inPlace = k.v;
    inPlace.Normalize();
    EXPECT_EQ(inPlace, k.v.normalized());
  }
  EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
  EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero);
}

TEST(Vector, AnglesInDegrees) {
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0);
  // Left-handed: forward to right about up is a positive (clockwise from above) turn.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90);
}

TEST(Vector, MoveTowardsFollowsTheLineWithoutOvershoot) {
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 5), Vector3(3, 4, 0));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 50), Vector3(3, 4, 0));
  EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
}

TEST(Vector, ProjectionsReflectionAndClamp) {
  const Vector3 v{2, 3, 4};
  EXPECT_TRUE(Near(Vector3::Project(v, {0, 5, 0}), {0, 3, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up), {2, 0, 4}));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 1}, 2), Vector3(0, 0, 1));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 2, 2}), Vector3(2, 4, 6));
  EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
}

TEST(Vector, LerpClampsT) {
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(2, 4, 6));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, -1), Vector3::zero);
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), Vector3(3, 6, 9));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
}

TEST(Vector, SmoothDampArrivesWithoutPassingTheGoal) {
  Vector3 velocity;
  Vector3 position;
  const Vector3 goal{10, 0, 5};
  for (int frame = 0; frame < 600; ++frame) {
    position = Vector3::SmoothDamp(position, goal, velocity, 0.25f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(Vector3::Dot(position - goal, goal), 1e-4f) << "frame " << frame;
  }
  EXPECT_TRUE(Near(position, goal, 1e-3f));
}

}  // namespace
}  // namespace eng
