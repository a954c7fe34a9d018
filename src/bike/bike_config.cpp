#include "bike/bike_config.h"

#include <algorithm>
#include <cmath>

#include "bike/bike_control.h"
#include "bike/bike_recovery.h"
#include "bike/crash_collision_handler.h"
#include "bike/garage_rider.h"
#include "bike/siren_handler.h"
#include "bike/water_collision_handler.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

constexpr int kGarageMapID = 3;

void AddBody(GameObject& container, float mass) {
  auto& body = container.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetDrag(0);
  body.SetAngularDrag(0);
  body.SetInterpolation(RigidbodyInterpolation::Extrapolate);
  body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  body.SetConstraints(RigidbodyConstraints::FreezeRotationZ);
}

BikeSetting RiddenSettings(const BikeConfig& config, const MinMaxBikeSettings& limits) {
  using Mathf::Lerp;
  BikeSetting s;
  s.ShowNormalGizmos = false;
  if (VehicleManager* vehicles = VehicleManager::Instance) s.HitGroundData = vehicles->hitGroundData;
  s.MainBody = config.mainBodyTransform;
  s.BikeSteer = config.steerTransform;
  s.MaxWheelie = 40;
  s.SpeedWheelie = 30;
  s.SlipBrake = 3;
  s.Springs = 35000;
  s.Dampers = 4500;
  s.BikePower = Lerp(limits.minBikePower, limits.maxBikePower, config.bikeSpeed);
  s.ShiftPower = Lerp(limits.minShiftPower, limits.maxShiftPower, config.bikeAcceleration);
  s.BrakePower = Lerp(limits.minBrakePower, limits.maxBrakePower, config.bikeHandling);
  s.ShiftCenter = Vector3::zero;
  s.MaxSteerAngle = config.maxSteerAngle;
  s.MaxTurn = Lerp(limits.minTurn, limits.maxTurn, config.bikeHandling);
  s.IdleRPM = 700;
  s.ShiftDownRPM = 2000;
  s.ShiftUpRPM = 4000;
  s.Stiffness = Lerp(limits.minStiffness, limits.maxStiffness, config.bikeAcceleration);
  s.AutomaticGear = true;
  s.Gears = {-5, 9, 4, 3, 2};
  s.LimitBackwardSpeed = Lerp(limits.minBackwardSpeed, limits.maxBackwardSpeed, config.bikeSpeed);
  s.LimitForwardSpeed = Lerp(limits.minForwardSpeed, limits.maxForwardSpeed, config.bikeSpeed);
  return s;
}

// The sound template copied under the visible body; null without a template.
BikeSoundsHandler* AddSounds(Scene& scene, Transform& body) {
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles || !vehicles->bikeSoundTemplate) return nullptr;
  GameObject& copy = scene.Instantiate(*vehicles->bikeSoundTemplate, &body);
  copy.SetActive(true);
  auto* sounds = copy.GetComponent<BikeSoundsHandler>();
  if (sounds && sounds->selfTransform) {
    sounds->selfTransform->SetLocalPosition(Vector3::zero);
    sounds->selfTransform->SetLocalRotation(Quaternion::identity);
  }
  return sounds;
}

// A trigger a hair larger than the body and the wheels' shells, clear of the road while riding
// and leaning: it meets walls, cars and the ground as the bike's solid parts do.
void AddCrashTrigger(Scene& scene, GameObject& container, const BikeConfig& config) {
  constexpr float kMargin = 0.02f;  // metres beyond the solid parts
  const auto* body = config.mainBodyTransform->GetComponent<BoxCollider>();
  Vector3 size{0.6f, 0.7f, 2.0f};
  Vector3 centre{0, 0.9f, 0};
  if (body) {
    centre = body->center() + Vector3(0, 0.05f, 0);
    float reach = body->size().z / 2;
    for (const Ref<Transform>& wheel : {config.frontWheelSpawnTransform, config.rearWheelSpawnTransform}) {
      const auto* shell = wheel ? wheel->GetComponent<SphereCollider>() : nullptr;
      if (shell) reach = std::max(reach, std::fabs(container.transform().InverseTransformPoint(wheel->position()).z) + shell->radius());
    }
    size = {body->size().x + 0.2f, body->size().y + 0.1f, 2 * (reach + kMargin)};
  }
  GameObject& holder = scene.CreateObject("CrashTrigger", &container.transform());
  holder.SetLayer(container.layer());
  holder.SetTag(container.tag());
  auto& trigger = holder.AddComponent<BoxCollider>(size, centre);
  trigger.SetIsTrigger(true);
}

}  // namespace

void RiderConfig::Awake() {
  GameManager* game = GameManager::Instance;
  if (!game || game->ActiveMapID() != kGarageMapID || !riderTransform) return;
  if (auto* animator = riderTransform->GetComponent<Animator>()) animator->Play("Idle_NoBike");
  StandOnGarageFloor(*riderTransform);
}

BikeControl* BikeConfig::GenerateIngameVehicleComponents(RiderConfig& riderConfig) {
  GameObject* container = bikeContainer.get();
  if (!container || !mainBodyTransform) {
    Log::Error("Bike " + bikeName + " has no container or body to build on!");
    return nullptr;
  }
  container->SetActive(false);
  AddBody(*container, mass);
  VehicleManager* vehicles = VehicleManager::Instance;
  const MinMaxBikeSettings limits = vehicles ? vehicles->bikeSettingLimits : MinMaxBikeSettings{};

  auto& control = container->AddComponent<BikeControl>();
  control.BikeWheels = {{frontWheelSpawnTransform, rearWheelSpawnTransform, wheelAxleFront, wheelAxleBack},
                        {wheelRadius, wheelMass, wheelDistance}};
  BikeSoundsHandler* sounds = AddSounds(container->scene(), *mainBodyTransform);
  if (sounds) {
    control.BikeSounds = {sounds->idle, sounds->low, sounds->high, sounds->lowCrash, sounds->nitro, sounds->switchGear};
  }
  control.BikeParticles = {vehicles ? vehicles->brakeParticleTemplate : Ref<GameObject>{}, nitroParticleL,
                           nitroParticleR};
  control.BikeSettings = RiddenSettings(*this, limits);
  control.bikeData = VehicleData(bikeContainer, nullptr, control, container->GetComponent<Rigidbody>(),
                                 GetComponent<SirenHandler>(), camera3rdPersonTransform, camera1stPersonTransform,
                                 bikeStrength);

  container->AddComponent<CrashCollisionHandler>().SelfBikeControl = control;
  AddCrashTrigger(container->scene(), *container, *this);
  container->AddComponent<WaterCollisionHandler>();
  container->AddComponent<BikeRecovery>().Bike = control;

  GameObject& rider = riderConfig.riderObj ? *riderConfig.riderObj : riderConfig.gameObject();
  rider.SetActive(false);
  auto& animation = rider.AddComponent<BikeAnimation>();
  animation.IKActive = bikeAnimationSettings.IKActive;
  animation.RestTime = float(bikeAnimationSettings.restTime);
  animation.IKPoints = bikeAnimationSettings.IKPoints;
  animation.EventPoint = bikeAnimationSettings.eventPoint;
  animation.SelfBike = transform();
  animation.Player = riderConfig.riderTransform;
  animation.Pelvis = riderConfig.riderPelvisTransform;
  if (sounds) animation.CrashSound = sounds->crash;
  control.bikeAnimation = animation;

  rider.SetActive(true);
  container->SetActive(true);
  return &control;
}

}  // namespace vandrell
