// Transforms keep their world matrix between changes; every kind of change above or at a
// transform must show in the next read.

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"

namespace eng {
namespace {

// The world matrix built afresh from the local poses up the chain.
Matrix4x4 Fresh(const Transform& t) {
  const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() ? Fresh(*t.parent()) * local : local;
}

// The world pose by the chain walk, as a transform computed it before it kept its pose.
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vector3 FreshPoint(const Transform& t, const Vector3& p) {
  const Vector3 inParent = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
  return t.parent() ? FreshPoint(*t.parent(), inParent) : inParent;
}
Vector3 FreshPosition(const Transform& t) {
  return t.parent() ? FreshPoint(*t.parent(), t.localPosition()) : t.localPosition();
}

// Kept poses must be bit for bit the fresh ones: replays hash them.
void ExpectSamePose(const Transform& t, const char* what) {
  EXPECT_EQ(t.position(), FreshPosition(t)) << what;
  EXPECT_EQ(t.rotation(), FreshRotation(t)) << what;
}

void ExpectSame(const Matrix4x4& a, const Matrix4x4& b, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.data()[i], b.data()[i]) << what << ", element " << i;
}

TEST(WorldMatrixTest, KeptMatrixFollowsEveryChangeAtOrAboveTheTransform) {
  Engine engine;
  Scene& scene = engine.scene();
  Transform& root = scene.CreateObject("root").transform();
  Transform& car = scene.CreateObject("car", &root).transform();
  Transform& wheel = scene.CreateObject("wheel", &car).transform();
  Transform& other = scene.CreateObject("other").transform();
  other.SetPosition({0, 3, -7});
  other.SetRotation(Quaternion::Euler(0, 30, 0));
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"root moved", [&] { root.SetPosition({10, 0, 5}); }},
      {"root turned", [&] { root.SetRotation(Quaternion::Euler(0, 90, 0)); }},
      {"root scaled", [&] { root.SetLocalScale({2, 1, 2}); }},
      {"car's local position", [&] { car.SetLocalPosition({0, 1, 3}); }},
      {"car's local rotation", [&] { car.SetLocalRotation(Quaternion::Euler(10, 0, 5)); }},
      {"car translated", [&] { car.Translate({1, 0, 0}); }},
      {"car rotated", [&] { car.Rotate(Vector3::up, 45); }},
      {"wheel's own pose", [&] { wheel.SetPositionAndRotation({4, 0, 0}, Quaternion::Euler(0, 0, 90)); }},
      {"car moved under another parent, world kept", [&] { car.SetParent(&other, true); }},
      {"car moved back, local kept", [&] { car.SetParent(&root, false); }},
      {"car made a root", [&] { car.SetParent(nullptr); }},
      {"car's old parent moved", [&] { root.SetPosition({-3, 0, 0}); }},
  };
  for (const Case& c : cases) {
    // Read first, so the change lands on kept matrices.
    (void)wheel.localToWorldMatrix();
    (void)car.localToWorldMatrix();
    (void)wheel.position();
    (void)car.rotation();
    c.change();
    ExpectSamePose(wheel, c.what);
    ExpectSamePose(car, c.what);
    ExpectSame(wheel.localToWorldMatrix(), Fresh(wheel), c.what);
    ExpectSame(car.localToWorldMatrix(), Fresh(car), c.what);
    ExpectSame(root.localToWorldMatrix(), Fresh(root), c.what);
  }
  // A copy starts from its own pose, not the original's kept matrix.
  GameObject& copy = scene.Instantiate(wheel.gameObject(), {1, 2, 3}, Quaternion::identity, nullptr);
  ExpectSame(copy.transform().localToWorldMatrix(), Fresh(copy.transform()), "copy");
  ExpectSamePose(copy.transform(), "copy");
}

TEST(WorldMatrixTest, LocalVersionCountsOnlyTheTransformsOwnChanges) {
  Engine engine;
  Scene& scene = engine.scene();
  Transform& car = scene.CreateObject("car").transform();
  Transform& wheel = scene.CreateObject("wheel", &car).transform();
  const uint64_t wheelBefore = wheel.localVersion(), carBefore = car.localVersion();
  const uint64_t everywhere = Transform::changesEverywhere();
  car.SetPosition({5, 0, 0});
  car.Rotate(Vector3::up, 30);
  EXPECT_EQ(wheel.localVersion(), wheelBefore) << "carried along, not changed";
  EXPECT_EQ(car.localVersion(), carBefore + 2);
  wheel.SetLocalRotation(Quaternion::Euler(90, 0, 0));
  EXPECT_EQ(wheel.localVersion(), wheelBefore + 1);
  EXPECT_EQ(Transform::changesEverywhere(), everywhere + 3);
}

}  // namespace
}  // namespace eng
