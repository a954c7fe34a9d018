#include "session/game_manager.h"

#include <string>

#include "ads/ad_manager.h"
#include "ads/ias_manager.h"
#include "ads/personalisation_manager.h"
#include "audio/sound_manager.h"
#include "bike/bike_control.h"
#include "bike/vehicle_controller.h"
#include "camera/camera_manager.h"
#include "economy/cash_manager.h"
#include "economy/collectable_manager.h"
#include "economy/fuel_manager.h"
#include "economy/map_selection_manager.h"
#include "economy/vehicle_manager.h"
#include "input/accelerometer_manager.h"
#include "input/input_manager.h"
#include "input/touch_joystick.h"
#include "services/analytics_manager.h"
#include "services/jar_loader.h"
#include "services/rating_popup_manager.h"
#include "services/secure_time_manager.h"
#include "session/save_data_manager.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Screen = ScreenManager::ScreenType;
using CameraMode = CameraManager::CameraMode;

constexpr int kGarageMapID = 3;

void ShowScreen(Screen screen, bool closeOthers) {
  if (auto* screens = ScreenManager::instance) screens->SetScreen(screen, closeOthers, true);
}

void SetCameraMode(CameraMode mode) {
  if (auto* camera = CameraManager::Instance) camera->SetCameraMode(mode, false);
}

bool IsIngame() { return ScreenManager::instance && ScreenManager::instance->IsIngame(); }

bool IsControllerActive() { return InputManager::Instance && InputManager::Instance->IsControllerActive(); }

VehicleData* ActiveVehicle() {
  return VehicleManager::Instance ? VehicleManager::Instance->GetActiveVehicle() : nullptr;
}

void SaveSettings() {
  if (auto* save = SaveDataManager::Instance) save->SaveSingle(SaveDataTypes::SavedData_Settings);
}

void Calibrate() {
  if (auto* tilt = AccelerometerManager::Instance) tilt->SetCalibrationAngle();
}

void RefreshHouseAds() { IAS_Manager::RefreshBanners(0, 1, false, nullptr); }

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const auto& object : objects)
    if (object) object->SetActive(active);
}

}  // namespace

void GameManager::Awake() {
  ClaimFirstInstance(Instance, this);
  eng::Screen::SetNeverSleep(true);
  Application::SetRunInBackground(true);
  Application::SetTargetFrameRate(60);
  if (!ControllerInputToggleObjects.empty() && ControllerInputToggleObjects[0])
    TouchModeFirstObjRef = ControllerInputToggleObjects[0]->activeSelf();
}

void GameManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

void GameManager::Start() {
  AdManager* ads = AdManager::instance;
  if (!ads || ads->isGrantedPersonalisation) {
    GoGarage();
  } else {
    SetCameraMode(CameraMode::Menu);
    ShowScreen(Screen::AdPersonalisation, true);
    ads->HideBannerAd(false);
  }
  SaveDataManager* save = SaveDataManager::Instance;
  SetControlMethod(save ? save->PlayerSettings.ControlMethod : ControlMethods::Joystick);
  SetHandedMode(save ? save->PlayerSettings.IsRightHanded : true, true);
  if (save && save->PlayerAnalytics.firstAppLaunchTimestamp < 0 && SecureTimeManager::instance)
    save->PlayerAnalytics.firstAppLaunchTimestamp = SecureTimeManager::instance->currentTimestamp;
}

void GameManager::Update() {
  if (IsIngame()) timeSinceLevelEnter_ += Time::deltaTime();
  InputManager* input = InputManager::Instance;
  if (!input) return;
  const UiModal* dialog = UiModal::Front();
  if (input->GetBackscreenKey()) {
    JarLoader::DoHapticFeedback(1);
    // An open dialog owns the back key: it closes the way its way-out button would.
    if (UiModal* front = UiModal::Front()) {
      front->PressBack();
    } else if (auto* screens = ScreenManager::instance) {
      screens->Back();
    }
  }
  if (!dialog && input->IsControllerActive() && IsIngame() && input->GetTopButton()) {
    if (auto* camera = CameraManager::Instance) camera->NextCameraAngle();
  }
}

void GameManager::SetMap(int MapID) {
  activeMapID_ = MapID;
  if (MapID < 0 || size_t(MapID) >= MapObjects.size() || size_t(MapID) >= SpawnPositions.size()) {
    Log::Error("Map " + std::to_string(MapID) + " has no map object or spawn point!");
    return;
  }
  SetAllActive(MapObjects, false);
  if (MapObjects[size_t(MapID)]) MapObjects[size_t(MapID)]->SetActive(true);
  if (MapID <= 2) {
    if (auto* traffic = TrafficLaneManager::Instance) traffic->SetActiveMap(MapID);
    if (auto* collectables = CollectableManager::instance) collectables->SpawnCollectables(MapID);
  }
  VehicleData* vehicle = ActiveVehicle();
  Transform* spawn = SpawnPositions[size_t(MapID)].get();
  if (vehicle && vehicle->Container && spawn) {
    vehicle->Container->transform().SetPosition(spawn->position());
    vehicle->Container->transform().SetRotation(spawn->rotation());
  }
}

void GameManager::EnterGame() {
  StartRoutine(LevelEntry());
  isCrashed = false;
}

Routine GameManager::LevelEntry() {
  ShowScreen(Screen::Loading, true);
  RefreshHouseAds();
  co_await WaitForSecondsRealtime{0.5f};

  if (InterstitialWanted && !IsAndroidTVBuild) {
    if (auto* ads = AdManager::instance) ads->LoadInterstitialAd(true, true);
    co_await WaitForInterstitial();
  } else {
    co_await WaitForSecondsRealtime{0.5f};
  }

  while (AdManager::instance && AdManager::instance->isIntLoadingScreenActive) co_await NextFrame{};
  if (auto* ads = AdManager::instance) {
    ads->CancelInterstitialAd();
    ads->HideBannerAd(false);
  }
  for (int i = 0; i < 10; ++i) co_await EndOfFrame{};

  PreSpawnTraffic();
  co_await EndOfFrame{};

  timeSinceLevelEnter_ = 0;
  if (auto* vehicles = VehicleManager::Instance) vehicles->LoadSelectedVehicle();
  if (auto* camera = CameraManager::Instance) {
    VehicleData* vehicle = ActiveVehicle();
    camera->SetFollowTarget(vehicle ? vehicle->Camera3rdPersonTransform.get() : nullptr);
  }
  co_await EndOfFrame{};

  if (auto* camera = CameraManager::Instance) {
    camera->SetCameraMode(CameraMode::Ingame, false);
    camera->SetCameraAngle(camera->CameraAngle, false);
  }
  // Opened and, by the in-game screen below, closed again in the same frame, as the control
  // selection flow expects to start from the pause screen instead.
  if (ShouldAskControlSelection()) ShowScreen(Screen::ControlSelect, true);
  ShowScreen(Screen::Ingame, true);

  SetIngameBikeSelectFlashState(false);
  if (auto* labels = MiscUIManager::instance) labels->UpdateAllLabels();
  SetPausedState(false);
  Calibrate();
  isLevelEntered_ = true;
}

// Steps 3 to 5 of the level entry: wait for a loading interstitial, bounded by
// MaxInterstitialWaitTime; one that never loads skips the fuel top-up.
Routine GameManager::WaitForInterstitial() {
  float waited = 0;  // seconds of scaled frame time
  while (true) {
    AdManager* ads = AdManager::instance;
    bool ready = ads && ads->intIsReady[0];
    bool loading = ads && ads->intIsLoading[0];
    if (!ready && loading && waited <= MaxInterstitialWaitTime) {
      waited += Time::deltaTime();
      co_await NextFrame{};
      continue;
    }
    if (!ready && loading && ads->intWantedVisible[0]) co_return;
    break;
  }
  co_await EndOfFrame{};
  co_await WaitForSecondsRealtime{0.5f};
  if (auto* fuel = FuelManager::Instance) fuel->SetMinFuel();
}

void GameManager::PreSpawnTraffic() {
  TrafficLaneManager* traffic = TrafficLaneManager::Instance;
  int wanted = activeMapID_ == 0 ? 100 : activeMapID_ == 1 ? 300 : 0;
  if (!traffic || wanted == 0) return;
  int before = traffic->TotalAIVehicles;
  int attempts = 0;
  int maxAttempts = wanted * PreSpawnAttemptsPerCar;
  while (traffic->TotalAIVehicles < wanted && attempts < maxAttempts) {
    traffic->SpawnRandomTrafficVehicle(-1, -1);
    ++attempts;
  }
  std::string placed = "Traffic pre-spawn placed " + std::to_string(traffic->TotalAIVehicles - before) +
                       " cars on map " + std::to_string(activeMapID_) + " (" +
                       std::to_string(traffic->TotalAIVehicles) + " of " + std::to_string(wanted) + ")";
  if (traffic->TotalAIVehicles < wanted) {
    Log::Warning(placed + ": the lanes took no more after " + std::to_string(attempts) + " attempts");
  } else {
    Log::Info(placed);
  }
}

bool GameManager::ShouldAskControlSelection() const {
  if (AlwaysAskControlSelection) return !IsControllerActive();
  SaveDataManager* save = SaveDataManager::Instance;
  return AskControlSelectionFirstLaunch && save && !save->PlayerAnalytics.HasSelectedControls;
}

void GameManager::CleanupLevel() {
  isLevelEntered_ = false;
  SetPausedState(false);
  if (VehicleData* vehicle = ActiveVehicle(); vehicle && vehicle->BikeControl)
    CurrentScene().Destroy(&vehicle->BikeControl->gameObject());
  SetIngameBikeSelectFlashState(false);
  if (auto* traffic = TrafficLaneManager::Instance) traffic->DespawnAllTraffic();
  if (auto* joystick = TouchJoystick::Instance) joystick->ResetPosition();
  ZeroTouchAxes();
}

void GameManager::ZeroTouchAxes() {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  for (const char* axis :
       {"Vertical_TouchInput", "Vertical_BoostInput", "Lean_TouchInput", "Horizontal_TouchInput", "Acceleration"})
    input->SetAxis(axis, 0);
}

void GameManager::GoGarage() { GoToGarageScreen(GarageScreen::BikeSelect); }
void GameManager::GoRiderSelect() { GoToGarageScreen(GarageScreen::RiderSelect); }
void GameManager::GoWorkshop() { GoToGarageScreen(GarageScreen::Workshop); }

void GameManager::GoToGarageScreen(GarageScreen screen) {
  // Also from the pause screen or its map choice: the ride is over once the garage opens.
  if (IsIngame() || isLevelEntered_) CleanupLevel();
  SetMap(kGarageMapID);
  VehicleManager* vehicles = VehicleManager::Instance;
  switch (screen) {
    case GarageScreen::BikeSelect:
      SetCameraMode(CameraMode::Garage);
      ShowScreen(Screen::BikeSelect, true);
      if (vehicles) vehicles->OnEnterGarage();
      break;
    case GarageScreen::RiderSelect:
      SetCameraMode(CameraMode::RiderSelect);
      ShowScreen(Screen::RiderSelect, true);
      if (vehicles) vehicles->OnEnterRiderSelect();
      break;
    case GarageScreen::Workshop:
      SetCameraMode(CameraMode::Garage);
      ShowScreen(Screen::BikeCustomise, true);
      if (vehicles) vehicles->OnEnterWorkshop();
      break;
  }
}

void GameManager::ContinuePastAdPersonalisation() {
  PersonalisationManager* consent = PersonalisationManager::instance;
  if (consent && consent->isPersonalisationEnabled) {
    if (auto* ads = AdManager::instance) ads->SetPersonalisationGranted(true);
    AnalyticsManager::SetUserProperty("personalised", "yes");
  } else {
    AnalyticsManager::SetUserProperty("personalised", "no");
  }
  if (consent) consent->HideAdPersonalisationScreen();
  GoGarage();
}

void GameManager::SetPausedState(bool PauseState) {
  if (isPaused_ == PauseState) return;
  isPaused_ = PauseState;
  if (PauseState) {
    TimescaleBeforePause = Time::timeScale();
    SetMutedState(true);
    Time::SetTimeScale(0);
  } else {
    SetMutedState(false);
    Time::SetTimeScale(TimescaleBeforePause);
  }
}

void GameManager::SetMutedState(bool MutedState) {
  isMuted_ = MutedState;
  SoundManager* sound = SoundManager::Instance;
  if (!sound) return;
  if (MutedState) {
    sound->TempMuteSound();
  } else {
    sound->TempUnmuteSound();
  }
}

void GameManager::SetBackscreenState(bool BackscreenState) {
  if (isBackscreenOpen_ == BackscreenState) return;
  isBackscreenOpen_ = BackscreenState;
  if (BackscreenState) {
    wasPausedBeforeBackscreen_ = isPaused_;
    SetPausedState(true);
    ShowScreen(Screen::Backscreen, false);
  } else {
    SetPausedState(wasPausedBeforeBackscreen_);
    RefreshHouseAds();
    if (auto* screens = ScreenManager::instance) screens->HideScreen(Screen::Backscreen);
  }
}

void GameManager::SetControlMethod(ControlMethods InMethod) {
  SelectedControlMethod = InMethod;
  if (!IsControllerActive()) SetAllActive(turnControls, InMethod == ControlMethods::Joystick);
  if (auto* save = SaveDataManager::Instance) save->PlayerSettings.ControlMethod = SelectedControlMethod;
  SaveSettings();
  Calibrate();
}

void GameManager::SetHandedMode(bool WantRightHandedMode, bool IsUserAction) {
  IsRightHandedMode = WantRightHandedMode;
  SetAllActive(RightHandedObjects, IsRightHandedMode);
  SetAllActive(LeftHandedObjects, !IsRightHandedMode);
  if (HandedModeLabel)
    HandedModeLabel->SetText(IsRightHandedMode ? "Switch to left handed mode" : "Switch to right handed mode");
  if (!IsUserAction) return;
  if (auto* save = SaveDataManager::Instance) save->PlayerSettings.IsRightHanded = WantRightHandedMode;
  SaveSettings();
}

void GameManager::SetTouchUIMode() {
  if (ControllerInputToggleObjects.size() < 3 || !ControllerInputToggleObjects[2]) return;
  if (ControllerInputToggleObjects[2]->activeSelf() == TouchModeFirstObjRef) return;
  SetAllActive(ControllerInputToggleObjects, true);
  SaveDataManager* save = SaveDataManager::Instance;
  SetControlMethod(save ? save->PlayerSettings.ControlMethod : SelectedControlMethod);
}

void GameManager::SetControllerUIMode() {
  if (ControllerInputToggleObjects.size() < 3 || !ControllerInputToggleObjects[2]) return;
  if (ControllerInputToggleObjects[2]->activeSelf() != TouchModeFirstObjRef) return;
  SetAllActive(ControllerInputToggleObjects, false);
}

void GameManager::SeamlessTeleport(Vector3 MovementAmount) {
  VehicleData* vehicle = ActiveVehicle();
  if (!vehicle) return;
  Vector3 offset = MovementAmount;
  if (vehicle->BikeHandler) {
    // Land the vehicle on the ground at the far edge, keeping its motion.
    Vector3 from = vehicle->BikeHandler->transform().position();
    Vector3 target = from + MovementAmount;
    RaycastHit hit;
    if (Physics::Raycast(target + Vector3::up * 10, Vector3::down, hit)) {
      target = hit.point;
      offset = hit.point - from;
    }
    if (Rigidbody* body = vehicle->SelfRigidbody.get()) {
      Vector3 velocity = body->velocity();
      Vector3 angularVelocity = body->angularVelocity();
      body->SetIsKinematic(true);
      body->SetPosition(target);
      body->SetIsKinematic(false);
      body->SetVelocity(velocity);
      body->SetAngularVelocity(angularVelocity);
    }
  } else if (vehicle->BikeControl) {
    Transform& bike = vehicle->BikeControl->transform();
    bike.SetPosition(bike.position() + MovementAmount);
  }
  if (auto* camera = CameraManager::Instance) camera->SeamlessTeleport(offset);
}

void GameManager::CarDestroyed() {
  if (auto* vehicles = VehicleManager::Instance) vehicles->RestartAtSpawn();
}

void GameManager::PurchaseMap2() {
  if (MapSelectionManager::instance && MapSelectionManager::instance->isMap1Unlocked) return;
  SaveDataManager* save = SaveDataManager::Instance;
  if (!save) return;
  int cash = save->PlayerAnalytics.PlayerCash;
  if (cash >= kMap2Price) {
    if (auto* wallet = CashManager::Instance) wallet->AddCash(-kMap2Price, false);
    save->PlayerAnalytics.isMap2Owned = true;
    save->SaveSingle(SaveDataTypes::SavedData_Analytics);
    if (auto* maps = MapSelectionManager::instance) maps->UpdateMapSelection();
    return;
  }
  if (auto* popups = MessagePopupManager::instance) {
    popups->ShowMessage("NOT ENOUGH CASH!",
                        Catalogue::Format("NEED AN EXTRA {0} CASH TO UNLOCK VIRUVERIVEV!", {ThousandsText(kMap2Price - cash)}));
  }
}

void GameManager::OpenMoreGamesLinkThenQuit() {
  openMoreGamesOnQuit_ = true;
  Application::Quit();
}

void GameManager::SetIngameBikeSelectFlashState(bool IsFlashing) {
  UiTweener* flash = BikeSelectFlash.get();
  if (!flash) return;
  if (IsFlashing) {
    flash->PlayForward();
    return;
  }
  flash->ResetToBeginning();
  flash->SetEnabled(false);
  if (auto* widget = flash->GetComponent<UiWidget>()) widget->SetColor(Color::black);
}

void GameManager::OnApplicationFocus(bool /*focused*/) {
  if (auto* joystick = TouchJoystick::Instance) joystick->ResetPosition();
  ZeroTouchAxes();
}

void GameManager::OnApplicationQuit() {
  if (openMoreGamesOnQuit_) {
    if (auto* rating = RatingPopupManager::instance) rating->OpenMoreGamesLink();
  }
  VehicleManager* vehicles = VehicleManager::Instance;
  std::string label = std::to_string(AnalyticsTotalRefuels) + " Refuels";
  const std::string values[] = {
      std::to_string(AnalyticsTotalInterstitialImpressions) + " Interstitial Impressions",
      std::to_string(AnalyticsTotalBannerImpressions) + " Banner Impressions",
      FloatText(vehicles ? vehicles->TotalDriveDistanceSession : 0) + " Miles Driven (Session)",
      FloatText(vehicles ? vehicles->TotalDriveDistance : 0) + " Miles Driven (Total)",
  };
  for (const std::string& value : values) AnalyticsManager::LogEvent("Session Exit Stats", label, value);
}

Vector3 GameManager::SpawnPosition() const {
  size_t id = size_t(activeMapID_);
  return id < SpawnPositions.size() && SpawnPositions[id] ? SpawnPositions[id]->position() : Vector3::zero;
}

Quaternion GameManager::SpawnRotation() const {
  size_t id = size_t(activeMapID_);
  return id < SpawnPositions.size() && SpawnPositions[id] ? SpawnPositions[id]->rotation() : Quaternion::identity;
}

}  // namespace vandrell
