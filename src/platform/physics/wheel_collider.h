#pragma once

#include "platform/physics/collider.h"

namespace eng {

// Grip as a function of slip: from (0, 0) rising smoothly to the extremum, falling smoothly to
// the asymptote, flat beyond. The result is a fraction of the wheel's load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;  // multiplies the whole curve

  // Curve value at a slip (sign ignored), before stiffness.
  float Evaluate(float slip) const;
};

struct JointSpring {
  float spring = 35000.0f;      // newtons per metre of compression
  float damper = 4500.0f;       // newtons per metre per second of compression speed
  float targetPosition = 0.5f;  // 0 = spring relaxed at full extension, 1 = at full compression
};

// What a grounded wheel stands on. Pointers are valid until the next physics step.
struct WheelHit {
  Vector3 point;             // world, metres
  Vector3 normal;
  Vector3 forwardDir;        // rolling direction on the contact plane
  Vector3 sidewaysDir;       // normal x forward (to the wheel's right)
  float force = 0.0f;        // newtons along the normal (spring, damper and bump stop)
  float forwardSlip = 0.0f;  // (surface speed - ground speed) / ground speed, signed
  float sidewaysSlip = 0.0f; // sideways ground speed / ground speed, signed
  Collider* collider = nullptr;
};

// A physics wheel: a suspension ray from the object's position along its down direction, a
// tyre with two friction curves and a spinning wheel of its own inertia. Its heading comes from
// the body it drives, so turning the wheel object upright each step (as the bike does) keeps it.
class WheelCollider : public Collider {
 public:
  WheelCollider() = default;
  WheelCollider(const WheelCollider&) = default;
  ~WheelCollider() override;

  float radius() const { return radius_; }  // metres
  void SetRadius(float radius) { radius_ = radius; }
  float mass() const { return mass_; }  // kilograms, for the spin inertia only
  void SetMass(float kilograms) { mass_ = kilograms; }
  float suspensionDistance() const { return suspensionDistance_; }  // metres of travel
  void SetSuspensionDistance(float metres) { suspensionDistance_ = metres; }
  // Height above the contact where tyre and suspension forces act, metres.
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void SetForceAppPointDistance(float metres) { forceAppPointDistance_ = metres; }
  const Vector3& center() const { return center_; }  // local offset of the wheel centre
  void SetCenter(const Vector3& center) { center_ = center; }
  const JointSpring& suspensionSpring() const { return spring_; }
  void SetSuspensionSpring(const JointSpring& spring) { spring_ = spring; }
  const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(const WheelFrictionCurve& curve) { forwardFriction_ = curve; }
  const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(const WheelFrictionCurve& curve) { sidewaysFriction_ = curve; }

  float motorTorque() const { return motorTorque_; }  // newton-metres, positive drives forward
  void SetMotorTorque(float newtonMetres) { motorTorque_ = newtonMetres; }
  float brakeTorque() const { return brakeTorque_; }  // newton-metres, always against the spin
  void SetBrakeTorque(float newtonMetres) { brakeTorque_ = newtonMetres < 0 ? 0 : newtonMetres; }
  float steerAngle() const { return steerAngle_; }  // degrees about the wheel's up, + = right
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

  float rpm() const;  // revolutions per minute, positive rolling forward
  bool isGrounded() const;
  // False (and hit untouched) when the wheel is not on the ground.
  bool GetGroundHit(WheelHit& hit) const;

  ShapeDesc Describe() const override { return {}; }
  Vector3 ClosestPoint(const Vector3& worldPoint) const override { return worldPoint; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  float radius_ = 0.5f;
  float mass_ = 20.0f;
  float suspensionDistance_ = 0.3f;
  float forceAppPointDistance_ = 0.0f;
  Vector3 center_;
  JointSpring spring_;
  WheelFrictionCurve forwardFriction_;
  WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;
  physics_detail::WorldLink<physics_detail::WheelState> wheelLink_;
};

}  // namespace eng
