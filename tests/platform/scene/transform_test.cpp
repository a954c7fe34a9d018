#include <gtest/gtest.h>

#include "platform/engine.h"

namespace eng {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, HierarchyComposesAndInverts) {
  Engine engine;
  auto& parent = engine.scene().CreateObject("p");
  auto& child = engine.scene().CreateObject("c", &parent.transform());
  parent.transform().SetPosition({1, 2, 3});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // +90 about Y maps forward to right; scale 2 doubles the offset.
  ExpectNear(child.transform().position(), {3, 2, 3});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({3, 2, 3}), {0, 0, 1});
  child.transform().SetPosition({1, 2, 5});
  ExpectNear(child.transform().localPosition(), {-1, 0, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseWhenAsked) {
  Engine engine;
  auto& a = engine.scene().CreateObject("a");
  auto& b = engine.scene().CreateObject("b");
  a.transform().SetPosition({5, 0, 0});
  a.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  b.transform().SetPosition({6, 1, 0});
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {6, 1, 0});
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), b.transform().localPosition());
}

TEST(TransformTest, SettingUpDiscardsHeading) {
  Engine engine;
  auto& car = engine.scene().CreateObject("car");
  car.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  car.transform().SetUp(Vector3::up);
  // Road alignment relies on this: the heading is gone, forward is world forward again.
  ExpectNear(car.transform().forward(), {0, 0, 1});
}

TEST(TransformTest, RotateTurnsAboutLocalAxis) {
  Engine engine;
  auto& t = engine.scene().CreateObject("t").transform();
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  t.Rotate(Vector3::right, 90);
  // Local pitch of +90 after facing right points the nose down.
  ExpectNear(t.forward(), {0, -1, 0});
}

TEST(TransformTest, ParentingUnderOwnChildIsRefused) {
  Engine engine;
  auto& a = engine.scene().CreateObject("a");
  auto& b = engine.scene().CreateObject("b", &a.transform());
  Log::SetEchoToStderr(false);
  a.transform().SetParent(&b.transform());
  Log::SetEchoToStderr(true);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), &a.transform());
}

}  // namespace
}  // namespace eng
