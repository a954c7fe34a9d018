#include "traffic/ai_car_handler.h"

#include "audio/sound_manager.h"
#include "economy/vehicle_manager.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell {

namespace {
constexpr float kBlinkSeconds = 0.5f;
constexpr float kImpactCooldown = 0.1f;    // seconds
constexpr float kSparkSpeed = 10.0f;       // metres per second of closing speed
constexpr float kHardImpactSpeed = 30.0f;  // metres per second
constexpr float kRammedMass = 1000.0f;     // kilograms, after a push by a dynamic body

bool InClass(uint32_t mask, const Collision& collision) {
  return collision.gameObject && (mask & LayerBit(collision.gameObject->layer())) != 0;
}
}  // namespace

void AICarHandler::Setup(Rigidbody& NewRigidbody, CarData& NewCarData, Transform& InHazardLightsOff,
                         Transform& InHazardLightsOn) {
  SelfRigidbody = NewRigidbody;
  SelfCarData = &NewCarData;
  HazardLights_Enabled = InHazardLightsOn;
  HazardLights_Disabled = InHazardLightsOff;
  HLOrigPos = InHazardLightsOff.localPosition();
  ImpactCooldown = 0.0f;
}

void AICarHandler::ShowLit(bool lit) {
  if (HazardLights_Enabled) HazardLights_Enabled->SetLocalPosition(lit ? HLOrigPos : HLMovedPos);
  if (HazardLights_Disabled) HazardLights_Disabled->SetLocalPosition(lit ? HLMovedPos : HLOrigPos);
}

void AICarHandler::SetHazardLights(bool DoEnable) {
  IsHazardLightsEnabled = DoEnable;
  if (!DoEnable) ImpactCooldown = 0.0f;
  ShowLit(DoEnable);
}

void AICarHandler::UpdateHazardLights() {
  if (IsHazardLightsEnabled) {
    if (TimeSinceHLChange < kBlinkSeconds) {
      TimeSinceHLChange += Time::deltaTime();
    } else {
      IsHLEnabled = !IsHLEnabled;
      ShowLit(IsHLEnabled);
      TimeSinceHLChange = 0.0f;
    }
    if (ImpactCooldown > 0.0f)
      ImpactCooldown = Mathf::Max(0.0f, ImpactCooldown - Time::deltaTime());
  } else if (IsHLEnabled) {
    IsHLEnabled = false;
    ShowLit(false);
  }
}

// The blink runs only while it has something to do, so the hundreds of cars on their lanes
// cost one test each.
void AICarHandler::Update() {
  if (IsHazardLightsEnabled || IsHLEnabled) UpdateHazardLights();
}

void AICarHandler::OnCollisionEnter(const Collision& collision) {
  if (ImpactCooldown > 0.0f) return;
  TrafficLaneManager* traffic = TrafficLaneManager::Instance;
  if (!traffic) return;
  const bool player = InClass(traffic->PlayerLayer, collision);
  const bool dynamic = InClass(traffic->DynamicAILayer, collision);
  if ((player || dynamic) && SelfCarData && SelfCarData->IsOnRoad && traffic->CarsStopWhenHit) {
    SelfCarData->IsOnRoad = false;
    SetHazardLights(true);
    if (SelfRigidbody) {
      SelfRigidbody->SetIsKinematic(false);
      SelfRigidbody->SetUseGravity(true);
    }
    if (player) {
      // The car was a kinematic wall until now: the bike keeps the motion it had.
      if (VehicleManager* vehicles = VehicleManager::Instance)
        vehicles->RestoreLastPlayerVelocities();
    } else if (SelfRigidbody) {
      SelfRigidbody->SetMass(kRammedMass);
    }
    if (SelfRigidbody) SelfRigidbody->SetInterpolation(RigidbodyInterpolation::Interpolate);
    return;
  }
  if (player || dynamic || InClass(traffic->AILayer, collision)) PlayImpact(collision);
}

void AICarHandler::PlayImpact(const Collision& collision) {
  TrafficLaneManager& traffic = *TrafficLaneManager::Instance;
  const float v = collision.relativeVelocity.magnitude();
  const Vector3 point =
      collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
  if (v >= kSparkSpeed) traffic.ActivateSparkAt(point);
  if (AudioSource* source = traffic.HitSource.get()) {
    const bool light = v < kHardImpactSpeed;
    source->clip = light ? traffic.SmallHitSound : traffic.HitSound;
    const float volume =
        light ? Mathf::Clamp(v / 15.0f, 0.3f, 1.0f) : Mathf::Clamp(v / 40.0f, 0.3f, 2.0f);
    if (SoundManager* sounds = SoundManager::Instance) {
      sounds->PlaySound(*source, source->pitch, volume, false);
    } else {
      source->volume = volume;
      source->Play();
    }
    source->pitch = Random::Range(0.9f, 1.1f);
    source->transform().SetPosition(point);
  }
  ImpactCooldown = kImpactCooldown;
}

}  // namespace vandrell
