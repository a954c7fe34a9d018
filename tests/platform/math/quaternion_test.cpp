#include <gtest/gtest.h>

#include "math_expect.h"

namespace eng {
namespace {

using eng::testing::Near;
using eng::testing::SameRotation;

TEST(Quaternion, PlusNinetyDegreeTurnsReadLeftHanded) {
  struct Case {
    Vector3 axis;
    Vector3 input;
    Vector3 expected;
  };
  for (const Case& k : {Case{Vector3::up, Vector3::forward, Vector3::right},
                        {Vector3::right, Vector3::forward, Vector3::down},
                        {Vector3::forward, Vector3::up, Vector3::left}}) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, k.axis) * k.input, k.expected));
  }
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::up, Vector3::left));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  const Quaternion expected = Quaternion::AngleAxis(30, Vector3::up) *
                              Quaternion::AngleAxis(20, Vector3::right) *
                              Quaternion::AngleAxis(10, Vector3::forward);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), expected));
  EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(20, 30, 10)), expected));
}

TEST(Quaternion, EulerRoundTripsForEveryPitchBelowNinety) {
  const float yaws[] = {0, 45, 135, 180, 270, 359};
  const float rolls[] = {0, 30, 90, 200, 345};
  for (int x = -89; x <= 89; ++x) {
    for (float y : yaws) {
      for (float z : rolls) {
        const Vector3 back = Quaternion::Euler(x, y, z).eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, x), 0, 0.01f) << x << " " << y << " " << z;
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, y), 0, 0.01f) << x << " " << y << " " << z;
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, z), 0, 0.01f) << x << " " << y << " " << z;
      }
    }
  }
}

TEST(Quaternion, EulerAnglesReadBackInRange) {
  struct Case {
    Vector3 euler;
    Vector3 expected;
  };
  for (const Case& k : {Case{{-10, 0, 0}, {350, 0, 0}},
                        {{0, -90, 0}, {0, 270, 0}},
                        {{0, 0, -5}, {0, 0, 355}},
                        {{30, 370, 0}, {30, 10, 0}},
                        {{0, 0, 0}, {0, 0, 0}},
                        {{-1e-7f, 0, 0}, {0, 0, 0}}}) {
    const Vector3 back = Quaternion::Euler(k.euler).eulerAngles();
    EXPECT_TRUE(Near(back, k.expected, 1e-3f)) << k.euler.x << " " << k.euler.y;
  }
  // Pitches beyond 90 come back as the equivalent rotation with x inside [-90, 90].
  for (float x : {90.0f, -90.0f, 120.0f, 200.0f, -135.0f}) {
    const Quaternion q = Quaternion::Euler(x, 40, 10);
    const Vector3 back = q.eulerAngles();
    for (float angle : {back.x, back.y, back.z}) {
      EXPECT_GE(angle, 0.0f);
      EXPECT_LT(angle, 360.0f);
    }
    EXPECT_TRUE(back.x <= 90.0f + 1e-3f || back.x >= 270.0f - 1e-3f) << back.x;
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.05f)) << x;
  }
}

TEST(Quaternion, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::left);
  EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::left));
  // Up along forward still looks the right way.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
}

TEST(Quaternion, FromToRotationIncludingOppositeVectors) {
  const Vector3 pairs[][2] = {{Vector3::forward, Vector3::right}, {Vector3::up, {1, 1, 0}},
                              {Vector3::up, Vector3::down},       {Vector3::right, Vector3::left},
                              {Vector3::forward, Vector3::back},  {{1, 2, 3}, {1, 2, 3}},
                              {{1, 2, 3}, {-2, -4, -6}}};
  for (const auto& pair : pairs) {
    const Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
    EXPECT_TRUE(Near(q * pair[0].normalized(), pair[1].normalized(), 1e-4f));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

TEST(Quaternion, SettingUpDiscardsTheHeading) {
  // Setting a transform's up to v is rotation = FromToRotation(world up, v): whatever the old
  // heading, the result is the same and forward ends on the plane's tilt, not the old heading.
  const Vector3 slope = Vector3(0, 1, 0.2f).normalized();
  const Quaternion q = Quaternion::FromToRotation(Vector3::up, slope);
  EXPECT_TRUE(Near(q * Vector3::up, slope));
  EXPECT_TRUE(Near(q * Vector3::right, Vector3::right));
  EXPECT_NEAR(Vector3::Dot(q * Vector3::forward, slope), 0, 1e-6f);
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::up, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, LerpAndSlerpClampTAndTakeTheShorterWay) {
  const Quaternion a = Quaternion::Euler(0, 10, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  const Quaternion bNegated{-b.x, -b.y, -b.z, -b.w};
  for (auto blend : {&Quaternion::Lerp, &Quaternion::Slerp}) {
    EXPECT_TRUE(SameRotation(blend(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(blend(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(blend(a, bNegated, 0.5f), Quaternion::Euler(0, 55, 0), 0.5f));
    EXPECT_NEAR(Quaternion::Dot(blend(a, b, 0.3f), blend(a, b, 0.3f)), 1, 1e-5f);
  }
  // 350 to 10 passes through 0, not 180.
  EXPECT_TRUE(SameRotation(
      Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
      Quaternion::identity));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 190, 0)));
}

TEST(Quaternion, AngleInverseRotateTowardsAndAxis) {
  const Quaternion a = Quaternion::Euler(0, 0, 0);
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 120), b);
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(b) * b, Quaternion::identity));
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(60, {0, 2, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 60, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::up));
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}

TEST(Quaternion, EqualityUsesDotTolerance) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_NE(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
}

}  // namespace
}  // namespace eng
