#include "bike/water_collision_handler.h"

#include "audio/sound_manager.h"
#include "session/game_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

constexpr float kWaterSpeedLimit = 5;  // metres per second on entry
constexpr float kDrownRate = 2;        // hydro-lock per second: drowned after half a second

}  // namespace

void WaterCollisionHandler::Awake() { SelfRigidbody = GetComponent<Rigidbody>(); }

void WaterCollisionHandler::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Water")) return;
  IsTouchingWater = true;
  if (Rigidbody* body = SelfRigidbody.get())
    body->SetVelocity(Vector3::ClampMagnitude(body->velocity(), kWaterSpeedLimit));
  if (auto* sound = SoundManager::Instance) sound->PlaySound(SoundManager::SoundList::WaterSplash, 1, 1, false);
}

void WaterCollisionHandler::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Water")) VehicleResetWaterState();
}

void WaterCollisionHandler::VehicleResetWaterState() {
  IsTouchingWater = false;
  HasScriptTriggered = false;
  EngineHydroLockPercent = 0;
  if (Rigidbody* body = SelfRigidbody.get()) {
    body->SetDrag(0);
    body->SetAngularDrag(0);
  }
}

void WaterCollisionHandler::Update() {
  if (!ScreenManager::instance || !ScreenManager::instance->IsIngame()) return;
  if (HasScriptTriggered || !IsTouchingWater) return;
  if (Rigidbody* body = SelfRigidbody.get()) {
    body->SetDrag(2);
    body->SetAngularDrag(1.5f);
  }
  EngineHydroLockPercent += kDrownRate * Time::deltaTime();
  if (EngineHydroLockPercent >= 1) {
    HasScriptTriggered = true;
    if (auto* game = GameManager::Instance) game->CarDestroyed();
  }
}

}  // namespace vandrell
