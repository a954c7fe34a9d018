#pragma once

#include "platform/engine.h"

namespace vandrell {

// Slows a vehicle that drives into water and, after half a second in it, restarts the level.
class WaterCollisionHandler : public Component {
 public:
  bool IsTouchingWater = false;
  bool HasScriptTriggered = false;
  Ref<Rigidbody> SelfRigidbody;
  float EngineHydroLockPercent = 0;  // 0..1, how far the engine has drowned

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void VehicleResetWaterState();
};

}  // namespace vandrell
