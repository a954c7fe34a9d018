#include "platform/physics/rigidbody.h"

#include "platform/physics/detail/world_impl.h"
#include "platform/physics/physics_query.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace eng {

using physics_detail::ToBt;
using physics_detail::ToEng;

namespace {
btRigidBody* Live(const physics_detail::WorldLink<physics_detail::BodyState>& link) {
  return link.state ? link.state->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (link_.world) link_.world->Unregister(*this);
}

void Rigidbody::OnEnable() {
  if (gameObject().parkedInHierarchy()) return;
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Register(*this);
}

void Rigidbody::OnParkedChanged(bool parked) {
  if (parked) OnDisable();
  else OnEnable();
}

void Rigidbody::OnDisable() {
  if (link_.world) link_.world->Unregister(*this);
}

void Rigidbody::MarkRebuild() {
  if (link_.world) link_.world->MarkBodyRebuild(*this);
}

void Rigidbody::SetMass(float kilograms) {
  mass_ = kilograms > 1e-7f ? kilograms : 1e-7f;
  MarkRebuild();
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (btRigidBody* body = Live(link_)) {
    // Only the body's own gravity: nothing to rebuild.
    body->setFlags(use ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(use ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
  }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  if (btRigidBody* body = Live(link_)) {
    velocity_ = ToEng(body->getLinearVelocity());
    angularVelocity_ = ToEng(body->getAngularVelocity());
  }
  isKinematic_ = kinematic;
  MarkRebuild();
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detect == detectCollisions_) return;
  detectCollisions_ = detect;
  // The pair filter decides: no rebuild.
  if (link_.world) link_.world->MarkBodyFilter(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionMode_ = mode;
  MarkRebuild();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  if (constraints == constraints_) return;
  constraints_ = constraints;
  MarkRebuild();
}

bool Rigidbody::freezeRotation() const {
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                        : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* body = Live(link_)) return ToEng(body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  velocity_ = v;
  if (btRigidBody* body = Live(link_); body && !isKinematic_) {
    body->setLinearVelocity(ToBt(v));
    if (v.sqrMagnitude() > 0) body->activate();
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = Live(link_)) return ToEng(body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  angularVelocity_ = w;
  if (btRigidBody* body = Live(link_); body && !isKinematic_) {
    body->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) body->activate();
  }
}

Vector3 Rigidbody::centerOfMass() const {
  if (customCenterOfMass_) return centerOfMass_;
  return link_.state ? link_.state->com : Vector3::zero;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  if (customCenterOfMass_ && local == centerOfMass_) return;
  customCenterOfMass_ = true;
  centerOfMass_ = local;
  MarkRebuild();
}

void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  MarkRebuild();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* body = Live(link_)) return ToEng(body->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::inertiaTensor() const { return link_.state ? link_.state->inertia : Vector3::zero; }

Vector3 Rigidbody::position() const {
  if (btRigidBody* body = Live(link_)) {
    const btTransform& t = body->getWorldTransform();
    return ToEng(t * ToBt(-link_.state->com));
  }
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  if (btRigidBody* body = Live(link_)) return ToEng(body->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
  transform().SetPosition(position);
  hasMoveTarget_ = false;
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  transform().SetRotation(rotation);
  hasMoveTarget_ = false;
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!hasMoveTarget_) moveRotation_ = rotation();
  movePosition_ = position;
  hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!hasMoveTarget_) movePosition_ = position();
  moveRotation_ = rotation.normalized();
  hasMoveTarget_ = true;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingImpulse_ += force * mass_; break;
  }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (isKinematic_) return;
  AddForce(force, mode);
  const Vector3 arm = worldPoint - worldCenterOfMass();
  const Vector3 torque = Vector3::Cross(arm, force);
  // The same moment in the same mode, so a velocity change at a point stays consistent.
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingTorque_ += torque * mass_; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      const Vector3 impulse = mode == ForceMode::Impulse ? torque : torque * mass_;
      if (btRigidBody* body = Live(link_)) {
        pendingAngularVelocityChange_ += ToEng(body->getInvInertiaTensorWorld() * ToBt(impulse));
      }
      break;
    }
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse:
      if (btRigidBody* body = Live(link_)) {
        pendingAngularVelocityChange_ += ToEng(body->getInvInertiaTensorWorld() * ToBt(torque));
      }
      break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
  }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (btRigidBody* body = Live(link_)) return physics_detail::PointVelocity(*body, ToBt(worldPoint));
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::Sleep() {
  wantsSleep_ = true;
  if (btRigidBody* body = Live(link_); body && !isKinematic_) {
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  wantsSleep_ = false;
  if (btRigidBody* body = Live(link_)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (btRigidBody* body = Live(link_)) return !isKinematic_ && !body->isActive();
  return wantsSleep_;
}

}  // namespace eng
