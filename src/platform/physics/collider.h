#pragma once

#include <cstdint>

#include "platform/geometry/mesh.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/world_link.h"
#include "platform/scene/object.h"

namespace eng {

// What the physics world builds a collision shape from, in the collider's object space.
struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  Vector3 center;            // metres
  Vector3 size;              // box: full size, metres
  float radius = 0.0f;       // sphere, capsule: metres
  float height = 0.0f;       // capsule: end to end, metres
  CapsuleDirection direction = CapsuleDirection::Y;
  const Mesh* mesh = nullptr;
};

// Base of every collider. Layer and tag are its object's. A collider belongs to the nearest
// enabled Rigidbody on its object or above it; without one it is static geometry.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider, metres.
  Bounds bounds() const;
  // The point of the collider nearest to a world point (the point itself when inside).
  virtual Vector3 ClosestPoint(const Vector3& worldPoint) const;

  virtual ShapeDesc Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;
  // Size or centre changed: the shape is rebuilt before the next step.
  void MarkShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  bool isTrigger_ = false;
  physics_detail::WorldLink<physics_detail::ColliderState> link_;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vector3& size, const Vector3& center = Vector3::zero)
      : center_(center), size_(size) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }  // metres, full edge lengths
  void SetSize(const Vector3& size);
  ShapeDesc Describe() const override;
  Vector3 ClosestPoint(const Vector3& worldPoint) const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vector3& center = Vector3::zero)
      : center_(center), radius_(radius) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }  // metres
  void SetRadius(float radius);
  ShapeDesc Describe() const override;
  Vector3 ClosestPoint(const Vector3& worldPoint) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, CapsuleDirection direction = CapsuleDirection::Y)
      : radius_(radius), height_(height), direction_(direction) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }  // metres
  void SetRadius(float radius);
  float height() const { return height_; }  // metres, tip to tip
  void SetHeight(float height);
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);
  ShapeDesc Describe() const override;
  Vector3 ClosestPoint(const Vector3& worldPoint) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

// Static triangle geometry (road surfaces, buildings). On a dynamic body it is ignored with a
// warning; on a kinematic body or without a body it collides.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(MeshPtr mesh) : mesh_(std::move(mesh)) {}
  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh);
  ShapeDesc Describe() const override;

 private:
  MeshPtr mesh_;
};

}  // namespace eng
