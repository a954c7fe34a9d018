#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

// The session: first screen, maps and level entry, pause and back-screen, control method and
// handedness, and the end-of-session statistics. The first instance created wins.
class GameManager : public Component {
 public:
  enum class ControlMethods : int32_t { Joystick = 0, Tilt = 1 };

  static inline GameManager* Instance = nullptr;
  static constexpr int kMap2Price = 500000;  // the second city bought with cash

  bool IsPaused() const { return isPaused_; }
  bool IsMuted() const { return isMuted_; }
  ControlMethods SelectedControlMethod = ControlMethods::Joystick;
  float TimescaleBeforePause = 0;
  // Set by the map-select buttons; every later level entry then tries an interstitial.
  bool InterstitialWanted = false;
  float MaxInterstitialWaitTime = 3;  // seconds of scaled frame time
  bool WasPausedBeforeBackscreen() const { return wasPausedBeforeBackscreen_; }
  bool IsBackscreenOpen() const { return isBackscreenOpen_; }
  bool isCrashed = false;
  bool AlwaysAskControlSelection = false;
  bool AskControlSelectionFirstLaunch = false;
  bool IsAndroidTVBuild = false;
  std::vector<Ref<GameObject>> MapObjects;  // one root per map id 0..3
  std::vector<Ref<Transform>> SpawnPositions;  // one per map id 0..3
  int ActiveMapID() const { return activeMapID_; }
  // Shown in touch mode, hidden in controller mode; empty or at least three.
  std::vector<Ref<GameObject>> ControllerInputToggleObjects;
  bool TouchModeFirstObjRef = false;
  float TimeSinceLevelEnter() const { return timeSinceLevelEnter_; }  // seconds, scaled
  std::vector<Ref<GameObject>> turnControls;
  bool IsRightHandedMode = true;
  Ref<UiLabel> HandedModeLabel;
  std::vector<Ref<GameObject>> RightHandedObjects;
  std::vector<Ref<GameObject>> LeftHandedObjects;
  int AnalyticsTotalRefuels = 0;
  int AnalyticsTotalInterstitialImpressions = 0;
  int AnalyticsTotalBannerImpressions = 0;
  Ref<UiTweener> BikeSelectFlash;  // flashing highlight of the in-game garage button

  // The pre-spawn stops after this many placement attempts per wanted car, so lanes that
  // cannot hold the cars do not hang the level entry.
  int PreSpawnAttemptsPerCar = 10;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  void SetMap(int MapID);
  void EnterGame();
  void CleanupLevel();
  void GoGarage();
  void GoRiderSelect();
  void GoWorkshop();
  void SetPausedState(bool PauseState);
  void TogglePausedState() { SetPausedState(!isPaused_); }
  void SetMutedState(bool MutedState);
  void SetBackscreenState(bool BackscreenState);
  void ToggleBackscreen() { SetBackscreenState(!isBackscreenOpen_); }
  void SetControlMethod(ControlMethods InMethod);
  void SetHandedMode(bool WantRightHandedMode, bool IsUserAction);
  void ToggleHandedMode() { SetHandedMode(!IsRightHandedMode, true); }
  void SetTouchUIMode();
  void SetControllerUIMode();
  float GetRotationSensitivity() const { return 1; }
  void SeamlessTeleport(Vector3 MovementAmount);
  void CarDestroyed();
  void PurchaseMap2();
  void OpenMoreGamesLinkThenQuit();
  void ContinuePastAdPersonalisation();
  void SetIngameBikeSelectFlashState(bool IsFlashing);

  bool IsLevelEntered() const { return isLevelEntered_; }
  Vector3 SpawnPosition() const;
  Quaternion SpawnRotation() const;

 private:
  enum class GarageScreen { BikeSelect, RiderSelect, Workshop };
  void GoToGarageScreen(GarageScreen screen);
  Routine LevelEntry();
  Routine WaitForInterstitial();
  void PreSpawnTraffic();
  void ZeroTouchAxes();
  bool ShouldAskControlSelection() const;

  bool isPaused_ = false;
  bool isMuted_ = false;
  bool wasPausedBeforeBackscreen_ = false;
  bool isBackscreenOpen_ = false;
  int activeMapID_ = 0;
  float timeSinceLevelEnter_ = 0;
  bool openMoreGamesOnQuit_ = false;
  // From the end of the level entry until CleanupLevel.
  bool isLevelEntered_ = false;
};

}  // namespace vandrell
