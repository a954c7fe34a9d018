#pragma once

#include <string_view>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/scene/object.h"

namespace eng {

enum class Space { Self, World };

// Position, rotation and scale of a GameObject relative to its parent; every object has one,
// first among its components. World values are computed from the parent chain on demand.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // World space.
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 lossyScale() const;

  // Parent space.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }

  // Axes of the world rotation.
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }
  // Setting an axis turns the object by the shortest arc from world axis to v: the previous
  // heading is not kept (road alignment relies on that).
  void SetRight(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::right, v)); }
  void SetUp(const Vector3& v) { SetRotation(Quaternion::FromToRotation(Vector3::up, v)); }
  void SetForward(const Vector3& v) { SetRotation(Quaternion::LookRotation(v)); }

  void Translate(const Vector3& offset, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) {
    LookAt(target.position(), worldUp);
  }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  // Kept until this transform or one above it changes.
  const Matrix4x4& localToWorldMatrix() const;
  // Counts this transform's own changes (position, rotation, scale, parent); a change above it
  // does not count. Physics compares the sums along a chain to know a collider kept its place
  // inside its body.
  uint64_t localVersion() const { return localVersion_; }
  // Counts every change of every transform, so a system can tell that nothing moved at all.
  static uint64_t changesEverywhere() { return changesEverywhere_; }
  // Counts every change anywhere of the tree's shape and of what in it is live: a new parent or
  // sibling order, an object activated or deactivated, a component added, enabled, disabled or
  // marked for destruction. What is kept about the tree (the UI's walk, a UI alpha) checks it.
  static uint64_t hierarchyChanges() { return hierarchyChanges_; }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a descendant by a "/"-separated path of child names.
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree for the first object with this name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(childCount()); }
  void DetachChildren();

 private:
  friend class Scene;
  friend class GameObject;
  friend class Component;
  void RemoveChild(Transform* child);
  // This transform's own change: counted, and the kept world values go stale here and below.
  void Changed();
  // Marks the kept world matrix and pose stale here and below. A stale transform's
  // descendants are always stale too (a kept value is only rebuilt after its parent's), so
  // marking stops where both already are.
  void MarkStale();
  // The world position and rotation, kept like the matrix. Computed by the same chain walk as
  // ever, so a kept value is bit for bit the value computed afresh.
  void KeepPose() const;

  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 worldMatrix_;
  mutable bool worldStale_ = true;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable bool poseStale_ = true;
  uint64_t localVersion_ = 0;
  static inline uint64_t changesEverywhere_ = 0;
  static inline uint64_t hierarchyChanges_ = 0;
};

}  // namespace eng

#include "platform/scene/object_templates.h"
