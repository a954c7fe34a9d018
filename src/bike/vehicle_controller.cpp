#include "bike/vehicle_controller.h"

#include "session/game_manager.h"

namespace vandrell {

void VehicleController::Awake() {
  SelfRigidbody = GetComponent<Rigidbody>();
  SelfVehicleController = GetComponent<KitVehicleController>();
  SelfVehicleDamage = GetComponent<KitVehicleDamage>();
  SelfVehicleAudio = GetComponent<KitVehicleAudio>();
  SelfVehicleTireEffects = GetComponent<KitVehicleTireEffects>();
  SelfWaterCollisionHandler = GetComponent<WaterCollisionHandler>();
  siren = GetComponent<SirenHandler>();
  SpawnPosition = transform().position();
  SpawnRotation = transform().rotation();
}

void VehicleController::ResetVehicle() {
  if (Rigidbody* body = SelfRigidbody.get()) {
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
    transform().SetPositionAndRotation(SpawnPosition, SpawnRotation);
  }
  RepairVehicle();
}

void VehicleController::RepairVehicle() {
  if (KitVehicleDamage* damage = SelfVehicleDamage.get()) damage->Repair();
}

void VehicleController::FlipVehicle() {
  if (Rigidbody* body = SelfRigidbody.get()) {
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
  }
  transform().SetRotation(Quaternion::Euler(0, GetFixedDegrees(transform().eulerAngles().y), 0));
}

float VehicleController::GetSpeed() const {
  const KitVehicleController* kit = SelfVehicleController.get();
  return kit ? kit->currentSpeed() : 0;
}

float VehicleController::GetRollDegrees() const {
  return SelfRigidbody ? GetFixedDegrees(transform().localEulerAngles().z) : 0;
}

float VehicleController::GetPitchDegrees() const {
  return SelfRigidbody ? GetFixedDegrees(transform().localEulerAngles().x) : 0;
}

void VehicleController::Update() {
  GameManager* game = GameManager::Instance;
  if (!game || game->ActiveMapID() != 0 || MapSize <= 0) return;
  const float half = MapSize / 2;
  const Vector3 p = transform().position();
  if (p.x < half && p.x > -half && p.z < half && p.z > -half) return;
  Vector3 offset;
  if (p.x > half) offset.x = -MapSize;
  if (p.x < -half) offset.x = MapSize;
  if (p.z > half) offset.z = -MapSize;
  if (p.z < -half) offset.z = MapSize;
  game->SeamlessTeleport(offset);
}

}  // namespace vandrell
