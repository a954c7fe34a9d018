#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/world_link.h"
#include "platform/scene/object.h"

namespace eng {

// A simulated body. Colliders on its object and on child objects compound into it; its pose
// and the transform's are kept in step by the physics world before and after each step.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }  // kilograms
  void SetMass(float kilograms);
  float drag() const { return drag_; }  // 1/s, velocity lost per second of linear motion
  void SetDrag(float drag) { drag_ = drag; }
  float angularDrag() const { return angularDrag_; }  // 1/s
  void SetAngularDrag(float drag) { angularDrag_ = drag; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const;
  void SetFreezeRotation(bool freeze);
  float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }  // m/s
  void SetMaxDepenetrationVelocity(float metresPerSecond) { maxDepenetrationVelocity_ = metresPerSecond; }
  int solverIterations() const { return solverIterations_; }
  void SetSolverIterations(int iterations) { solverIterations_ = iterations; }
  int solverVelocityIterations() const { return solverVelocityIterations_; }
  void SetSolverVelocityIterations(int iterations) { solverVelocityIterations_ = iterations; }

  Vector3 velocity() const;  // metres per second, of the centre of mass
  void SetVelocity(const Vector3& metresPerSecond);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& radiansPerSecond);

  // Local to the body's object; automatic (the colliders' centroid) until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  Vector3 inertiaTensor() const;  // kg m^2 about the body's axes, frozen axes included

  // The body's pose (its object's origin). Setting it teleports the body.
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  // Kinematic bodies travel there during the next step, pushing what is in the way; dynamic
  // bodies are moved there at the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::BodyState;

  // Pushes a settings change that needs the body rebuilt (mass, flags, shape).
  void MarkRebuild();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxDepenetrationVelocity_ = 1e10f;
  int solverIterations_ = 6;
  int solverVelocityIterations_ = 1;
  bool customCenterOfMass_ = false;
  Vector3 centerOfMass_;       // local, used when customCenterOfMass_
  Vector3 velocity_;           // kept while no live body exists
  Vector3 angularVelocity_;

  // Accumulated until the next step (world axes).
  Vector3 pendingForce_;            // newtons
  Vector3 pendingTorque_;           // newton-metres
  Vector3 pendingAngularAcceleration_;  // rad/s^2
  Vector3 pendingImpulse_;          // newton-seconds
  Vector3 pendingAngularVelocityChange_;  // rad/s
  bool hasMoveTarget_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  bool wantsSleep_ = false;

  physics_detail::WorldLink<physics_detail::BodyState> link_;
};

}  // namespace eng
