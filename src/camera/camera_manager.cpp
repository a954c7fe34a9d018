#include "camera/camera_manager.h"

#include <array>
#include <string>

#include "audio/sound_manager.h"
#include "camera/camera_vehicle.h"
#include "camera/water_detection_handler.h"
#include "ui/ingame_message_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

namespace {

constexpr float kDefaultFov = 60;        // degrees
constexpr float kNearClip = 0.1f;        // metres
constexpr float kFirstPersonNearClip = 0.01f;  // metres
constexpr float kFirstPersonTurnRate = 8;      // rotation blend per scaled second
constexpr float kChaseBlendRate = 3;           // cinematic chase blend per scaled second
constexpr float kGarageBlendRate = 3;          // orbit blend per real second
constexpr float kGarageLookBack = 0.35f;       // metres the orbit blend pivots behind the lens
constexpr float kGarageDriftRate = 0.1f;       // orbit radians per real second without input
constexpr float kGarageRadius = 2;             // metres
constexpr float kRiderSelectRadius = 2.5f;     // metres
constexpr float kWorkshopShift = 0.25f;        // metres the look point moves right in the workshop

struct AngleLook {
  const char* name;
  float startHeight;  // metres above the target
};
constexpr std::array<AngleLook, CameraManager::kAngleCount> kAngles{{
    {N_("3RD PERSON CAMERA"), 3},
    {N_("1ST PERSON CAMERA"), 0},
    {N_("SIDE CAMERA"), 2.5f},
    {N_("FAR CAMERA"), 7},
    {N_("CINEMATIC CHASE CAMERA"), 10},
}};

bool IsOrbitMode(CameraManager::CameraMode mode) {
  return mode == CameraManager::CameraMode::Garage || mode == CameraManager::CameraMode::RiderSelect;
}

void SetMenuMusicPaused(bool paused) {
  SoundManager* sound = SoundManager::Instance;
  if (!sound) return;
  if (paused) {
    sound->PauseSound(SoundManager::SoundList::MenuMusic);
  } else {
    sound->UnPauseSound(SoundManager::SoundList::MenuMusic);
  }
}

}  // namespace

void CameraManager::Awake() {
  ClaimFirstInstance(Instance, this);
  cachedWidth = float(eng::Screen::width());
  cachedHeight = float(eng::Screen::height());
  cachedUIRootWidth = int(UiRoot::kDesignWidth);
  cachedUIRootHeight = int(UiRoot::kDesignHeight);
  if (MainCamera) waterDetector_ = MainCamera->GetComponent<WaterDetectionHandler>();
  UpdateCameraCache();
  // Our own start state; not a caller's request, so stand-ins do not see it.
  CameraManager::SetCameraMode(CameraMode::Menu, false);
}

void CameraManager::Start() {
  if (MainCamera) waterDetector_ = MainCamera->GetComponent<WaterDetectionHandler>();
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::MenuMusic, 1, 1, true);
  if (PlayerPrefs::HasKey(kAnglePrefKey)) CameraAngle = PlayerPrefs::GetInt(kAnglePrefKey);
}

void CameraManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void CameraManager::SetCameraMode(CameraMode RequestedMode, bool /*forceJumpPos*/) {
  const CameraMode old = mode_;
  mode_ = RequestedMode;
  if (MainCamera) MainCamera->SetNearClipPlane(kNearClip);
  UpdateFOV(false);
  SetCameraFOV(kDefaultFov);
  if (IsOrbitMode(RequestedMode) && !IsOrbitMode(old) && MainCamera && garageTargetTransform) {
    MainCamera->transform().SetPositionAndRotation(garageTargetTransform->position(),
                                                   garageTargetTransform->rotation());
    UpdateCameraCache();
  }
  SetMenuMusicPaused(RequestedMode == CameraMode::Ingame);
}

void CameraManager::SetCameraFOV(float Amount) {
  ActiveFOVFull = Amount;
  if (MainCamera) MainCamera->SetFieldOfView(Amount);
  UpdateFOV(IsHalfFOVMode);
}

void CameraManager::UpdateFOV(bool UseHalfed) {
  IsHalfFOVMode = UseHalfed;
  if (MainCamera) MainCamera->SetFieldOfView((UseHalfed ? 0.5f : 1.0f) * (ActiveFOVFull - kDefaultFov) + kDefaultFov);
}

void CameraManager::NextCameraAngle() {
  CameraAngle += 1;
  SetCameraAngle(CameraAngle, true);
}

void CameraManager::SetCameraAngle(int /*AngleID*/, bool IsUserSet) {
  if (CameraAngle < 0 || CameraAngle >= kAngleCount) CameraAngle = 0;
  remainingWaitTimeForAutoControl = 0;
  manualZoom_ = 0;
  manualHeight_ = 0;
  if (mode_ == CameraMode::Ingame) {
    const bool firstPerson = CameraAngle == 1;
    obstruction_.Reset();
    if (MainCamera) MainCamera->SetNearClipPlane(firstPerson ? kFirstPersonNearClip : kNearClip);
    UpdateFOV(firstPerson);
    if (!firstPerson) lastWantedHeightAdjustment = kAngles[size_t(CameraAngle)].startHeight;
  }
  if (IsUserSet) {
    if (IngameMessageManager* messages = IngameMessageManager::Instance)
      messages->ShowMessage(Catalogue::Format("CAMERA ANGLE SWITCHED\n[sup][FFFFFFAA]{0}[-][/sup]",
                                              {std::string(Catalogue::Translate(kAngles[size_t(CameraAngle)].name))}),
                            1.0f, 0.2f, true);
  }
  PlayerPrefs::SetInt(kAnglePrefKey, CameraAngle);
}

void CameraManager::UpdateCameraCache() {
  if (!MainCamera) return;
  cachedMainCameraPosition = MainCamera->transform().position();
  cachedMainCameraRotation = MainCamera->transform().rotation();
}

void CameraManager::SeamlessTeleport(Vector3 Movement) {
  LastPosition += Movement;
  if (MainCamera) MainCamera->transform().SetPosition(MainCamera->transform().position() + Movement);
  HasBeenTeleported = true;
}

void CameraManager::EnableOverrideVelocity(Vector3 WantedVelocity) {
  VelocityOverride = WantedVelocity;
  UseVelocityOverride = true;
}

void CameraManager::SetUnderwaterEffects(bool Active) {
  if (Active == UnderwaterEffectActive) return;
  UnderwaterEffectActive = Active;
  if (UnderwaterUIOverlay) UnderwaterUIOverlay->SetActive(Active);
}

void CameraManager::Update() {
  UpdateCameraCache();
  const float udt = Time::unscaledDeltaTime();
  if (IsOrbitMode(mode_) && remainingWaitTimeForAutoControl <= 0) {
    manualAngle_ += udt * kGarageDriftRate;
    if (!Mathf::Approximately(manualHeight_, 0)) manualHeight_ = Mathf::MoveTowards(manualHeight_, 0, udt);
    if (!Mathf::Approximately(manualZoom_, 0)) manualZoom_ = Mathf::MoveTowards(manualZoom_, 0, udt);
  }
  if (remainingWaitTimeForAutoControl > 0 && !isManualTouchActive) remainingWaitTimeForAutoControl -= udt;
}

void CameraManager::LateUpdate() {
  Transform* target = followTarget_.get();
  if (MainCamera && target) {
    Transform& cam = MainCamera->transform();
    switch (mode_) {
      case CameraMode::Menu:
        break;
      case CameraMode::Garage:
        PlaceGarageCamera(cam, manualZoom_ + kGarageRadius, Vector3::up * 0.5f);
        break;
      case CameraMode::RiderSelect:
        PlaceGarageCamera(cam, manualZoom_ + kRiderSelectRadius, Vector3::up * 1.0f);
        break;
      case CameraMode::Ingame:
        if (CameraAngle == 1) {
          PlaceFirstPersonCamera(cam, *target);
        } else {
          UpdateIngameCam(cam, *target, Vector3::zero, CameraAngle == 4 ? Time::deltaTime() * kChaseBlendRate : 1.0f);
        }
        break;
    }
  }
  ShowRiderToLens();
  WaterDetectionHandler* water = waterDetector_.get();
  SetUnderwaterEffects(water && water->IsInWater());
}

void CameraManager::ShowRiderToLens() {
  if (!MainCamera) return;
  // The first-person lens sits in the seated rider's head: he is left out of its picture, but
  // seen again as soon as he is thrown off.
  VehicleData* vehicle = mode_ == CameraMode::Ingame && CameraAngle == 1 ? ActiveCameraVehicle() : nullptr;
  const bool seated = vehicle && followTarget_ && followTarget_.get() == vehicle->Camera3rdPersonTransform.get();
  const int rider = Layers::NameToLayer("Player");
  const uint32_t riderBit = rider >= 0 ? 1u << rider : 0;
  MainCamera->SetCullingMask(seated ? kAllLayers & ~riderBit : kAllLayers);
}

void CameraManager::PlaceGarageCamera(Transform& cam, float radius, Vector3 lookOffset) {
  const float a = manualAngle_;  // radians
  Vector3 orbit = Vector3(Mathf::Cos(a) * radius, -2 - manualHeight_, Mathf::Sin(a) * radius) * garageOrbitScale;
  if (garageOrbitCentre) orbit += garageOrbitCentre->position();
  const Vector3 forward = cam.forward();
  const Vector3 lens = cachedMainCameraPosition + forward * kGarageLookBack;
  cam.SetPosition(Vector3::Lerp(lens, orbit, Time::unscaledDeltaTime() * kGarageBlendRate) - forward * kGarageLookBack);
  if (mode_ == CameraMode::Garage) {
    ScreenManager* screens = ScreenManager::instance;
    const bool workshop = screens && screens->IsScreenActive(ScreenManager::ScreenType::BikeCustomise);
    angleAdjustment = Vector3::MoveTowards(angleAdjustment, workshop ? cam.right() * kWorkshopShift : Vector3::zero,
                                           Time::deltaTime());
    lookOffset += angleAdjustment;
  }
  cam.LookAt(ActiveFollowTarget()->position() + lookOffset);
}

void CameraManager::PlaceFirstPersonCamera(Transform& cam, Transform& target) {
  VehicleData* vehicle = ActiveCameraVehicle();
  Transform* anchor = vehicle && vehicle->Camera1stPersonTransform ? vehicle->Camera1stPersonTransform.get() : &target;
  cam.SetPosition(anchor->position());
  Quaternion wanted = anchor->rotation();
  // The free look of the first-person view holds only while the manual timer runs.
  if (remainingWaitTimeForAutoControl > 0) wanted = wanted * Quaternion::Euler(manualHeight_, manualAngle_, 0);
  cam.SetRotation(Quaternion::Lerp(cam.rotation(), wanted, Time::deltaTime() * kFirstPersonTurnRate));
}

Transform* CameraManager::ThirdPersonAnchor(Transform& fallback) const {
  VehicleData* vehicle = ActiveCameraVehicle();
  return vehicle && vehicle->Camera3rdPersonTransform ? vehicle->Camera3rdPersonTransform.get() : &fallback;
}

}  // namespace vandrell
