#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/core/log.h"

namespace eng {
namespace {

float SafeInverse(float s) { return s == 0.0f ? 0.0f : 1.0f / s; }

Vector3 DivideScale(const Vector3& v, const Vector3& s) {
  return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}

}  // namespace

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::KeepPose() const {
  if (!poseStale_) return;
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  poseStale_ = false;
}

Vector3 Transform::position() const {
  KeepPose();
  return worldPosition_;
}

void Transform::SetPosition(const Vector3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Changed();
}

Quaternion Transform::rotation() const {
  KeepPose();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  Quaternion local = parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
  localRotation_ = local.normalized();
  Changed();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& offset, Space space) {
  Vector3 worldOffset = space == Space::Self ? TransformDirection(offset) : offset;
  SetPosition(position() + worldOffset);
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion turn = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion turn = Quaternion::AngleAxis(angle, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 forward = target - position();
  if (forward.sqrMagnitude() == 0.0f) return;
  SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return DivideScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldStale_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldStale_ = false;
  }
  return worldMatrix_;
}

void Transform::Changed() {
  ++localVersion_;
  ++changesEverywhere_;
  MarkStale();
}

void Transform::MarkStale() {
  if (worldStale_ && poseStale_) return;
  worldStale_ = true;
  poseStale_ = true;
  for (Transform* child : children_) child->MarkStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot make '" + gameObject().name() + "' a child of its own descendant.");
    return;
  }
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  const bool wasParked = gameObject().parkedInHierarchy();
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  ++hierarchyChanges_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    SetRotation(worldRotation);
    localScale_ = parent_ ? DivideScale(worldScale, parent_->lossyScale()) : worldScale;
  }
  Changed();
  gameObject().RefreshActiveInHierarchy();
  const bool parked = gameObject().parkedInHierarchy();
  if (parked != wasParked && !gameObject().parkedSelf()) gameObject().TellParked(parked);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds");
    return nullptr;
  }
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == name) return child;
    if (Transform* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  ++hierarchyChanges_;
}

void Transform::DetachChildren() {
  std::vector<Transform*> children = children_;
  for (Transform* child : children) child->SetParent(nullptr);
}

void Transform::RemoveChild(Transform* child) {
  std::erase(children_, child);
}

}  // namespace eng
