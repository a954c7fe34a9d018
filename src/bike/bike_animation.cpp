#include "bike/bike_animation.h"

#include <cmath>

#include "bike/bike_config.h"
#include "bike/bike_control.h"
#include "camera/camera_manager.h"
#include "economy/vehicle_manager.h"
#include "input/input_manager.h"
#include "services/analytics_manager.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

constexpr float kLevelEntryGrace = 3;   // seconds after entering a level without crashes
constexpr float kLeftFootSpeed = 30;    // mph; slower, the animation places the left foot
constexpr float kGroundedGrace = 2;     // drained at 10 a second: 0.2 s off the ground
constexpr float kMinCrashSpeedChange = 10;  // mph
constexpr float kMphPerMetrePerSecond = 2.23694f;

bool InRange(float value, float low, float high) { return value >= low && value <= high; }

}  // namespace

void BikeAnimation::Awake() {
  if (SelfBike) {
    BikeConfig = SelfBike->GetComponent<vandrell::BikeConfig>();
    BikeScript = SelfBike->GetComponent<BikeControl>();
    BikeRigidbody = SelfBike->GetComponent<Rigidbody>();
  }
  if (Player) {
    SelfAnimator = Player->GetComponent<Animator>();
    SelfPosition = Player->localPosition();
    SelfRotation = Player->localRotation();
  }
  // The bones stay kinematic and without colliders while the animator drives them.
  DisableRagdoll(false);
}

void BikeAnimation::DisableRagdoll(bool Active) {
  if (!Player) return;
  for (Rigidbody* body : Player->gameObject().GetComponentsInChildren<Rigidbody>(true)) {
    body->SetMaxDepenetrationVelocity(1);
    body->SetIsKinematic(!Active);
  }
  for (Collider* collider : Player->gameObject().GetComponentsInChildren<Collider>(true))
    collider->SetEnabled(Active);
}

bool BikeAnimation::Overturned() const {
  if (!SelfBike) return false;
  const Vector3 euler = SelfBike->localEulerAngles();
  return InRange(std::fabs(euler.x), 80, 90) || InRange(std::fabs(euler.z), 90, 275);
}

void BikeAnimation::OnBikeCrash(bool TerrainCollision) {
  if (Overturned()) {
    DoCrash();
    return;
  }
  if (TerrainCollision) return;
  IsEvaluatingCrash = true;
  CrashSpeed = Speed;
  FramesSinceCrash = 0;
  contactVelocity_ = riderVelocity_;
}

void BikeAnimation::DoCrash() {
  GameManager* game = GameManager::Instance;
  const float sinceEntry = game ? game->TimeSinceLevelEnter() : 0;
  if (sinceEntry <= kLevelEntryGrace || !BikeScript || BikeScript->Crashed) return;
  if (game) game->isCrashed = true;
  if (Player && Player->parent()) {
    if (CrashSound) {
      if (auto* sound = CrashSound->GetComponent<AudioSource>()) sound->Play();
    }
    Player->SetParent(nullptr, true);
  }
  DisableRagdoll(true);
  // The rider keeps the speed the bike had when it hit, so a hard stop throws him on.
  const Vector3 thrown = IsEvaluatingCrash ? contactVelocity_ : riderVelocity_;
  if (Player) {
    for (Rigidbody* body : Player->gameObject().GetComponentsInChildren<Rigidbody>(true)) body->SetVelocity(thrown);
  }
  if (SelfAnimator) SelfAnimator->SetEnabled(false);
  BikeScript->Crashed = true;
  Timer = RestTime;
  if (CameraManager* camera = CameraManager::Instance) camera->SetActiveFollowTarget(Pelvis.get());
  const int map = game ? game->ActiveMapID() : 0;
  AnalyticsManager::LogEvent("Crash Event", "Map ID: " + std::to_string(map), "Map enter time: " + FloatText(sinceEntry));
  // The contact's speed when a speed change threw him, else the speed the bike overturned at.
  const float mph = IsEvaluatingCrash ? std::fabs(CrashSpeed) : BikeScript->Speed;
  Log::Info("Rider crashed at " + FloatText(std::round(mph)) + " mph" + (IsEvaluatingCrash ? "" : ", overturned"));
}

void BikeAnimation::Respawn() {
  if (!SelfAnimator) return;
  SelfAnimator->SetEnabled(true);
  DisableRagdoll(false);
  if (Player && BikeConfig && BikeConfig->riderSpawnTransform) {
    Player->SetParent(BikeConfig->riderSpawnTransform.get(), true);
    Player->SetLocalPosition(SelfPosition);
    Player->SetLocalRotation(SelfRotation);
  }
  if (GameManager* game = GameManager::Instance) game->isCrashed = false;
  if (BikeScript && BikeScript->Crashed) {
    const float yaw = Player ? Player->eulerAngles().y : SelfBike->eulerAngles().y;
    if (BikeRigidbody) BikeRigidbody->SetRotation(Quaternion::Euler(0, yaw, 0));
    BikeScript->Crashed = false;
    VehicleManager* vehicles = VehicleManager::Instance;
    VehicleData* vehicle = vehicles ? vehicles->GetActiveVehicle() : nullptr;
    if (CameraManager* camera = CameraManager::Instance; camera && vehicle)
      camera->SetActiveFollowTarget(vehicle->Camera3rdPersonTransform.get());
  }
  Log::Info("Rider back on the bike");
}

void BikeAnimation::LateUpdate() {
  if (!SelfBike) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  EvaluateCrash();
  const float dt = Time::deltaTime();
  if (Timer > 0) {
    Timer -= dt;
    if (Timer <= 0) Respawn();
  }
  if (!SelfAnimator || !SelfAnimator->isActiveAndEnabled()) return;
  FeedAnimation(dt);
}

float BikeAnimation::SignedSpeed(float mph) const {
  return BikeScript && BikeScript->CurrentGear <= 0 && BikeScript->Backwards ? -mph : mph;
}

void BikeAnimation::EvaluateCrash() {
  if (!IsEvaluatingCrash) return;
  if (FramesSinceCrash <= 2) {
    // The bike body's speed after the latest step: our physics stops a body a step after it
    // first overlaps a wall, so the speed of the previous frame would see the stop too late.
    // Magnitudes on both sides: the sign of a reversing bike flips with its gear, which is no
    // change of speed at all.
    const float before = std::fabs(CrashSpeed);
    const float now = BikeRigidbody ? BikeRigidbody->velocity().magnitude() * kMphPerMetrePerSecond : std::fabs(Speed);
    const float needed = std::max(before / 40 * 10, kMinCrashSpeedChange);
    if (std::fabs(before - now) >= needed) {
      DoCrash();
      IsEvaluatingCrash = false;
      FramesSinceCrash = 0;
      return;
    }
    ++FramesSinceCrash;
  }
  if (FramesSinceCrash > 2) IsEvaluatingCrash = false;
}

void BikeAnimation::FeedAnimation(float dt) {
  if (!BikeScript) return;
  const BikeControl& bike = *BikeScript;
  if (bike.Speed > 50 && Grounded) {
    Steer = bike.Steer;
  } else {
    Steer = Mathf::MoveTowards(Steer, 0, dt * 10);
  }
  if (bike.Grounded) {
    Grounded = true;
    GroundedTime = kGroundedGrace;
  } else {
    GroundedTime = Mathf::MoveTowards(GroundedTime, 0, dt * 10);
    if (GroundedTime <= 0) Grounded = false;
  }
  Speed = SignedSpeed(bike.Speed);
  if (BikeRigidbody) riderVelocity_ = BikeRigidbody->velocity();
  Animator& animator = *SelfAnimator;
  animator.SetFloat("speed", Speed);
  animator.SetFloat("right", Steer);
  animator.SetBool("grounded", Grounded);
  animator.SetFloat("wheelie", InputManager::Instance ? InputManager::Instance->GetWheelie() : 0.0f);
}

void BikeAnimation::Pin(AvatarIKGoal goal, const Ref<Transform>& anchor) {
  if (!anchor) return;
  SelfAnimator->SetIKPosition(goal, anchor->position());
  SelfAnimator->SetIKRotation(goal, anchor->rotation());
}

void BikeAnimation::OnAnimatorIK(int /*layerIndex*/) {
  if (!SelfAnimator || !SelfAnimator->isActiveAndEnabled()) return;
  Animator& animator = *SelfAnimator;
  if (!IKActive) {
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
    animator.SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                            AvatarIKGoal::LeftFoot}) {
    animator.SetIKPositionWeight(goal, 1);
    animator.SetIKRotationWeight(goal, 1);
  }
  Pin(AvatarIKGoal::LeftHand, IKPoints.LeftHand);
  if (Speed <= -1) return;
  Pin(AvatarIKGoal::RightHand, IKPoints.RightHand);
  Pin(AvatarIKGoal::RightFoot, IKPoints.RightFoot);
  if (BikeScript && BikeScript->Speed > kLeftFootSpeed) Pin(AvatarIKGoal::LeftFoot, IKPoints.LeftFoot);
}

}  // namespace vandrell
