#pragma once
// The game's one main camera: the fixed menu view, the garage and rider-select orbits, and the
// in-game follow camera with its five angles, manual rotation, zoom and height.

#include <cstdint>

#include "camera/camera_obstruction.h"
#include "camera/water_detection_handler.h"
#include "platform/engine.h"

namespace vandrell {

class CameraManager : public Component {
 public:
  enum class CameraMode : int32_t { Menu = 0, Garage = 1, RiderSelect = 2, Ingame = 3 };

  static inline CameraManager* Instance = nullptr;
  static constexpr int kAngleCount = 5;
  static constexpr const char* kAnglePrefKey = "CameraAngle";

  Ref<Camera> MainCamera;
  Ref<GameObject> UnderwaterUIOverlay;
  int CameraAngle = 0;  // in-game angle 0..4
  Vector3 LastPosition;   // follow target (plus offset) at the last in-game update, metres
  Vector3 LastVelocity;   // smoothed horizontal velocity of the target, metres per second
  float LastTargetAngle = 0;  // heading of LastVelocity, degrees
  bool UnderwaterEffectActive = false;
  float ActiveFOVFull = 60;  // degrees
  bool IsHalfFOVMode = false;
  Ref<Transform> garageTargetTransform;  // camera pose on entering the garage
  // Stands for the world origin of the garage orbit, so the showroom can sit anywhere; none =
  // the world origin. The scale sizes the orbit to the showroom's bikes.
  Ref<Transform> garageOrbitCentre;
  float garageOrbitScale = 1;
  Ref<UiRoot> mainUIRoot;
  Vector3 cachedMainCameraPosition;
  Quaternion cachedMainCameraRotation;
  float cachedWidth = 0, cachedHeight = 0;  // screen pixels at creation
  int cachedUIRootWidth = 0, cachedUIRootHeight = 0;  // UI design units at creation
  Vector3 angleAdjustment;  // garage look-at offset, metres
  Ref<UiPanel> uiRootPanel, ingameUIPanel;
  Vector3 VelocityOverride;  // a direction to head along instead of the target's motion
  bool UseVelocityOverride = false;
  bool HasBeenTeleported = false;
  float LookChangePercent = 0;  // slope pitch state, -1.5..0.6
  float lastWantedHeightAdjustment = 3;  // metres
  float lastFPDistance = 6;  // metres
  bool isManualTouchActive = false;
  float remainingWaitTimeForAutoControl = 0;  // seconds of manual control left
  float waitTimeForAutoControl = 5;  // seconds
  // The player's own scale on mouse, touch and stick camera movement, and an upside-down height.
  float userSensitivity = 1;
  bool invertVertical = false;

  WaterDetectionHandler* MainCameraWaterDetectionHandler() const { return waterDetector_.get(); }
  CameraMode CurrentCameraMode() const { return mode_; }
  Transform* ActiveFollowTarget() const { return followTarget_.get(); }
  void SetActiveFollowTarget(Transform* target) { followTarget_ = target; }
  float activeManualZoomChange() const { return manualZoom_; }  // metres
  float activeManualHeightChange() const { return manualHeight_; }  // metres (first person: degrees)
  // Degrees in game, radians in the garage and rider select (the orbit angle there).
  float activeManualAngleChange() const { return manualAngle_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Virtual so session tests can follow the camera calls.
  virtual void SetCameraMode(CameraMode RequestedMode, bool forceJumpPos);
  virtual void SetCameraAngle(int AngleID, bool IsUserSet);
  virtual void SetFollowTarget(Transform* Target) { SetActiveFollowTarget(Target); }
  virtual void NextCameraAngle();
  virtual void SeamlessTeleport(Vector3 Movement);

  void SetCameraFOV(float Amount);
  void UpdateFOV(bool UseHalfed);
  Vector3 GetCachedMainCameraPosition() const { return cachedMainCameraPosition; }
  void UpdateCameraCache();
  void EnableOverrideVelocity(Vector3 WantedVelocity);
  void DisableOverrideVelocity() { UseVelocityOverride = false; }
  // One step of the follow camera for the transform self.
  void UpdateIngameCam(Transform& self, Transform& target, Vector3 targetOffset, float LerpValue);
  void SetUnderwaterEffects(bool Active);

  // Manual control in game.
  void MoveAngleDelta(float delta);
  void MoveZoomDelta(float delta);
  void MoveHeightDelta(float delta);
  // Manual control in the garage and rider select.
  void MoveAngleDeltaGarage(float delta);
  void MoveZoomDeltaGarage(float delta);
  void MoveHeightDeltaGarage(float delta);
  void OnManualCameraAnyDrags() { isManualTouchActive = true; }
  void OnManualCameraDragEnd() { isManualTouchActive = false; }
  void OnManualCameraAction();
  void ResetManualCameraMovement(bool userControlled);
  void ResetUserManualCameraMovement();
  // A pixel drag in UI design units times the rotation sensitivity, the same on every screen.
  Vector2 ConvertToConsistentDrag(Vector2 pixelDelta) const;

  // Interface refresh after the banner area changes; they run over several frames.
  void ForceUpdateUI();
  void RefreshGameUIBugfix();

 private:
  void PlaceGarageCamera(Transform& cam, float radius, Vector3 lookOffset);
  void PlaceFirstPersonCamera(Transform& cam, Transform& target);
  void ShowRiderToLens();
  Transform* ThirdPersonAnchor(Transform& fallback) const;
  void RestartManualTimer() { remainingWaitTimeForAutoControl = waitTimeForAutoControl; }
  Routine RefreshGameUIBugfixRoutine();
  Routine ForceUpdateUIRoutine();

  CameraMode mode_ = CameraMode::Menu;
  Ref<Transform> followTarget_;
  Ref<WaterDetectionHandler> waterDetector_;
  CameraObstruction obstruction_;
  float manualZoom_ = 0;
  float manualHeight_ = 0;
  float manualAngle_ = 0;
};

}  // namespace vandrell
