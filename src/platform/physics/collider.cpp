#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"

namespace eng {
namespace {

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

// World box around an oriented box given by its world centre, rotation and half extents.
Bounds OrientedBounds(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
  const Vector3 ax = Abs(rotation * Vector3(half.x, 0, 0));
  const Vector3 ay = Abs(rotation * Vector3(0, half.y, 0));
  const Vector3 az = Abs(rotation * Vector3(0, 0, half.z));
  return {center, ax + ay + az};
}

Vector3 AxisOf(CapsuleDirection direction) {
  switch (direction) {
    case CapsuleDirection::X: return Vector3::right;
    case CapsuleDirection::Z: return Vector3::forward;
    case CapsuleDirection::Y: break;
  }
  return Vector3::up;
}

}  // namespace

Collider::~Collider() {
  if (link_.world) link_.world->Unregister(*this);
}

void Collider::OnEnable() {
  if (gameObject().parkedInHierarchy()) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Collider::OnParkedChanged(bool parked) {
  if (parked) OnDisable();
  else OnEnable();
}

void Collider::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkShapeChanged();
}

void Collider::MarkShapeChanged() {
  if (link_.world) link_.world->MarkColliderRebuild(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
    if (body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  const ShapeDesc d = Describe();
  const Transform& t = transform();
  const Vector3 scale = Abs(t.lossyScale());
  const Vector3 center = t.TransformPoint(d.center);
  switch (d.kind) {
    case ShapeDesc::Kind::Box:
      return OrientedBounds(center, t.rotation(), Vector3::Scale(d.size, scale) * 0.5f);
    case ShapeDesc::Kind::Sphere: {
      const float r = d.radius * MaxOf(scale);
      return {center, Vector3(r, r, r)};
    }
    case ShapeDesc::Kind::Capsule: {
      const float r = d.radius * MaxOf(scale);
      const Vector3 axis = AxisOf(d.direction);
      const float half = std::max(d.height * 0.5f * MaxOf(Vector3::Scale(axis, scale)), r);
      const Vector3 halfExtents = Vector3(r, r, r) + axis * (half - r);
      return OrientedBounds(center, t.rotation(), halfExtents);
    }
    case ShapeDesc::Kind::Mesh: {
      if (!d.mesh) break;
      const Bounds local = d.mesh->bounds();
      return OrientedBounds(t.TransformPoint(local.center), t.rotation(),
                            Vector3::Scale(local.extents, scale));
    }
    case ShapeDesc::Kind::None: break;
  }
  return {t.position(), Vector3::zero};
}

Vector3 Collider::ClosestPoint(const Vector3& worldPoint) const { return worldPoint; }

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  MarkShapeChanged();
}

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& worldPoint) const {
  const Transform& t = transform();
  const Vector3 half = Vector3::Scale(size_, Abs(t.lossyScale())) * 0.5f;
  const Quaternion inverse = Quaternion::Inverse(t.rotation());
  const Vector3 local = inverse * (worldPoint - t.TransformPoint(center_));
  const Vector3 clamped(Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y),
                        Mathf::Clamp(local.z, -half.z, half.z));
  return t.TransformPoint(center_) + t.rotation() * clamped;
}

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeChanged();
}

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& worldPoint) const {
  const Transform& t = transform();
  const Vector3 center = t.TransformPoint(center_);
  const float r = radius_ * MaxOf(Abs(t.lossyScale()));
  const Vector3 offset = worldPoint - center;
  if (offset.sqrMagnitude() <= r * r) return worldPoint;
  return center + offset.normalized() * r;
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  MarkShapeChanged();
}

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& worldPoint) const {
  const Transform& t = transform();
  const Vector3 scale = Abs(t.lossyScale());
  const Vector3 axisLocal = AxisOf(direction_);
  const float r = radius_ * MaxOf(scale);
  const float halfSegment = std::max(height_ * 0.5f * MaxOf(Vector3::Scale(axisLocal, scale)) - r, 0.0f);
  const Vector3 center = t.TransformPoint(center_);
  const Vector3 axis = t.rotation() * axisLocal;
  const float along = Mathf::Clamp(Vector3::Dot(worldPoint - center, axis), -halfSegment, halfSegment);
  const Vector3 onSegment = center + axis * along;
  const Vector3 offset = worldPoint - onSegment;
  if (offset.sqrMagnitude() <= r * r) return worldPoint;
  return onSegment + offset.normalized() * r;
}

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  MarkShapeChanged();
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  d.mesh = mesh_.get();
  return d;
}

}  // namespace eng
