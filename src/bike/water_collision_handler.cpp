#include "bike/water_collision_handler.h"

#include "audio/sound_manager.h"
#include "session/game_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

constexpr float kWaterSpeedLimit = 5;  // metres per second on entry
constexpr float kDrownRate = 2;        // hydro-lock per second: drowned after half a second
constexpr int kSplashDrops = 90;
constexpr float kSplashSeconds = 2.5f;  // the spray outlives the restart that follows

// A burst of spray where the vehicle went in, on its own object: the level restart that follows
// takes the vehicle away, not the splash.
void Splash(Scene& scene, const Vector3& at) {
  GameObject& spray = scene.CreateObject("SplashSpray");
  spray.transform().SetPositionAndRotation(at, Quaternion::LookRotation(Vector3::up));
  auto& drops = spray.AddComponent<ParticleSystem>();
  drops.playOnAwake = false;
  drops.emissionRate = 0;
  drops.startColor = {0.85f, 0.93f, 1.0f, 0.9f};
  drops.startSize = 0.45f;
  drops.startSpeed = 7;
  drops.startLifetime = 1.2f;
  drops.gravityModifier = 1;
  drops.coneAngle = 35;
  drops.sizeOverLifetimeEnd = 2.2f;
  drops.Play();
  drops.Emit(kSplashDrops);
  scene.Destroy(spray, kSplashSeconds);
}

}  // namespace

void WaterCollisionHandler::Awake() { SelfRigidbody = GetComponent<Rigidbody>(); }

void WaterCollisionHandler::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Water")) return;
  IsTouchingWater = true;
  if (Rigidbody* body = SelfRigidbody.get())
    body->SetVelocity(Vector3::ClampMagnitude(body->velocity(), kWaterSpeedLimit));
  if (auto* sound = SoundManager::Instance) sound->PlaySound(SoundManager::SoundList::WaterSplash, 1, 1, false);
  Splash(gameObject().scene(), transform().position());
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
