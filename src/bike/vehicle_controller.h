#pragma once

#include "bike/siren_handler.h"
#include "bike/vehicle_kit.h"
#include "bike/water_collision_handler.h"
#include "platform/engine.h"

namespace vandrell {

// The game's wrapper around a physics-kit vehicle: spawn reset, flip, repair, speed and the
// wrap-around at the first map's edges.
class VehicleController : public Component {
 public:
  Ref<Rigidbody> SelfRigidbody;
  Ref<KitVehicleController> SelfVehicleController;
  Ref<KitVehicleDamage> SelfVehicleDamage;
  Ref<WaterCollisionHandler> SelfWaterCollisionHandler;
  Ref<KitVehicleAudio> SelfVehicleAudio;
  Ref<KitVehicleTireEffects> SelfVehicleTireEffects;
  float CurrentSpeed = 0;
  Ref<SirenHandler> siren;
  Vector3 SpawnPosition;
  Quaternion SpawnRotation;
  float MapSize = 4496;  // metres across the first map

  void Awake() override;
  void Start() override { ResetVehicle(); }
  void Update() override;

  void ResetVehicle();
  void FlipVehicle();
  void RepairVehicle();
  float GetSpeed() const;  // metres per second
  float GetRollDegrees() const;
  float GetPitchDegrees() const;
  static float GetFixedDegrees(float Angle) { return Mathf::FixDegrees(Angle); }
};

}  // namespace vandrell
