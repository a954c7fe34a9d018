#pragma once

#include "platform/engine.h"

namespace vandrell {

// A keyboard boost for any rigid body: a push along its forward axis while under a top speed.
class VehicleNitro : public Component {
 public:
  enum class Mode : int32_t { Acceleration = 0, Impulse = 1 };

  Mode mode = Mode::Acceleration;
  float value = 10;        // m/s^2 (Acceleration) or m/s per press (Impulse)
  float maxVelocity = 50;  // metres per second
  KeyCode key = KeyCode::N;
  Ref<Rigidbody> m_rigidbody;

  void OnEnable() override { m_rigidbody = GetComponent<Rigidbody>(); }
  void Update() override {
    if (mode == Mode::Impulse && Input::GetKeyDown(key) && UnderTopSpeed())
      m_rigidbody->AddRelativeForce(Vector3::forward * value, ForceMode::VelocityChange);
  }
  void FixedUpdate() override {
    if (mode == Mode::Acceleration && Input::GetKey(key) && UnderTopSpeed())
      m_rigidbody->AddRelativeForce(Vector3::forward * value, ForceMode::Acceleration);
  }

 private:
  bool UnderTopSpeed() const { return m_rigidbody && m_rigidbody->velocity().magnitude() < maxVelocity; }
};

}  // namespace vandrell
