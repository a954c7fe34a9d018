#include "economy/vehicle_manager.h"

#include <cmath>

#include "bike/bike_control.h"
#include "bike/bike_recovery.h"
#include "bike/garage_rider.h"
#include "bike/siren_handler.h"
#include "camera/camera_manager.h"
#include "economy/fuel_manager.h"
#include "economy/map_selection_manager.h"
#include "input/accelerometer_manager.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

constexpr int kGarageMapID = 3;
constexpr const char* kDriveDistanceKey = "DriveDistance";

template <typename T>
T* Pick(const std::vector<Ref<T>>& list, int id) {
  return id >= 0 && size_t(id) < list.size() ? list[size_t(id)].get() : nullptr;
}

void ResetManualCamera() {
  if (auto* camera = CameraManager::Instance) camera->ResetUserManualCameraMovement();
}

}  // namespace

void VehicleManager::Awake() {
  ClaimFirstInstance(Instance, this);
  TotalDriveDistance = PlayerPrefs::GetFloat(kDriveDistanceKey, 0);
}

void VehicleManager::OnDestroy() {
  ReleaseInstance(Instance, this);
}

BikeConfig* VehicleManager::BikeAt(int id) const { return Pick(bikes, id); }
RiderConfig* VehicleManager::RiderAt(int id) const { return Pick(riders, id); }

VehicleData* VehicleManager::GetActiveVehicle() {
  BikeControl* bike = activeBikeControl.get();
  return bike ? &bike->bikeData : nullptr;
}

void VehicleManager::OnEnterGarage() {
  ResetManualCamera();
  if (SaveDataManager* save = SaveDataManager::Instance) {
    activeRiderId = save->PlayerAnalytics.LastUsedRiderId;
    activeBikeId = save->PlayerAnalytics.LastUsedVehicleId;
  }
  LoadSelectedVehicle();
}

void VehicleManager::OnEnterRiderSelect() {
  ResetManualCamera();
  if (SaveDataManager* save = SaveDataManager::Instance) activeRiderId = save->PlayerAnalytics.LastUsedRiderId;
  LoadSelectedRider();
}

void VehicleManager::OnEnterWorkshop() {
  ResetManualCamera();
  LoadSelectedVehicle();
  SetCustomisationCategory(CustomisationCategory::None);
}

void VehicleManager::LoadSelectedVehicle() {
  GameManager* game = GameManager::Instance;
  Scene& scene = gameObject().scene();
  if (activeRiderTransform) scene.Destroy(&activeRiderTransform->gameObject());
  activeRiderTransform = nullptr;
  const bool inGarage = game && game->ActiveMapID() == kGarageMapID;
  Vector3 position = game ? game->SpawnPosition() : Vector3::zero;
  Quaternion rotation = game ? game->SpawnRotation() : Quaternion::identity;
  if (Transform* old = activeBikeTransform.get()) {
    // Changing bikes in place keeps the model's spot; moving between the garage and a map takes
    // that map's spawn point (a ridden bike left for the garage would otherwise stand in the city).
    if (lastLoadedBikeWasInGarage == inGarage) {
      position = old->position();
      rotation = old->rotation();
    }
    scene.Destroy(&old->gameObject());
  }
  activeBikeTransform = nullptr;
  activeBikeControl = nullptr;
  activeFrontWheel = activeRearWheel = activeUnderglow = nullptr;
  BikeConfig* original = Pick(bikes, activeBikeId);
  if (!original) {
    Log::Error("Bike " + std::to_string(activeBikeId) + " is not in the catalogue!");
    return;
  }
  BikeConfig& bike = scene.Instantiate(*original, position, rotation);
  bike.gameObject().SetActive(true);
  activeBikeConfig = bike;
  activeBikeTransform = bike.transform();
  if (inGarage) {
    lastLoadedBikeWasInGarage = true;
    if (RiderConfig* rider = Pick(riders, activeRiderId))
      activeRiderTransform = StandRiderBeside(scene, *rider, bike.transform());
    if (auto* camera = CameraManager::Instance) camera->SetFollowTarget(&bike.transform());
    FillBikeSelect(bike);
  } else {
    lastLoadedBikeWasInGarage = false;
    BuildRider(bike);
    if (auto* traffic = TrafficLaneManager::Instance) traffic->CachedActiveVehicle = bike.transform();
    if (auto* camera = CameraManager::Instance) {
      VehicleData* vehicle = GetActiveVehicle();
      camera->SetFollowTarget(vehicle ? vehicle->Camera3rdPersonTransform.get() : nullptr);
    }
    if (auto* tilt = AccelerometerManager::Instance) tilt->SetCalibrationAngle();
    ForceDisableSiren();
    SaveDriveDistance();
  }
  ApplyEquippedCustomisations();
  bike.transform().SetPositionAndRotation(position, rotation);
}

void VehicleManager::FillBikeSelect(const BikeConfig& bike) {
  BikeSelectUI& ui = bikeSelectUI;
  bikeSelectLanguage_ = Catalogue::generation();
  const bool owned = IsVehicleOwned(activeBikeId);
  ui.Fill(owned, bike.bikePrice, bike.bikeName,
          Catalogue::Format("BIKE {0} / {1}", {IntText(activeBikeId + 1), IntText(static_cast<long long>(bikes.size()))}));
  SetShown(ui.workshopButton, owned);
  struct Rating {
    UiLabel* label;
    UiWidget* bar;
    const char* line;
    float value;
  };
  for (const Rating& r : {Rating{ui.speedLabel.get(), ui.speedBarWidget.get(), N_("SPEED | {0}%"), bike.bikeSpeed},
                          Rating{ui.accelerationLabel.get(), ui.accelerationBarWidget.get(), N_("ACCELERATION | {0}%"),
                                 bike.bikeAcceleration},
                          Rating{ui.handlingLabel.get(), ui.handlingBarWidget.get(), N_("HANDLING | {0}%"), bike.bikeHandling},
                          Rating{ui.strengthLabel.get(), ui.strengthBarWidget.get(), N_("STRENGTH | {0}%"), bike.bikeStrength}}) {
    if (r.label) r.label->SetText(Catalogue::Format(r.line, {IntText(Mathf::RoundToInt(r.value * 100))}));
    if (!r.bar) continue;
    r.bar->gameObject().SetActive(r.value > 0.1f);
    if (r.value > 0.1f) SetBarFraction(r.bar, r.value);
  }
}

void VehicleManager::LoadSelectedRider() {
  GameManager* game = GameManager::Instance;
  Scene& scene = gameObject().scene();
  if (activeBikeTransform) {
    scene.Destroy(&activeBikeTransform->gameObject());
    activeBikeTransform = nullptr;
    activeBikeControl = nullptr;
  }
  if (activeRiderTransform) scene.Destroy(&activeRiderTransform->gameObject());
  activeRiderTransform = nullptr;
  RiderConfig* original = Pick(riders, activeRiderId);
  if (!original) {
    Log::Error("Rider " + std::to_string(activeRiderId) + " is not in the catalogue!");
    return;
  }
  // Standing in the garage's idle pose, which keeps his feet on the floor.
  const Vector3 position = (game ? game->SpawnPosition() : Vector3::zero) + Vector3::up * kGarageRootAboveFloor;
  const Quaternion rotation = game ? game->SpawnRotation() : Quaternion::identity;
  GameObject& copy = scene.Instantiate(original->gameObject(), position, rotation);
  copy.SetActive(true);
  activeRiderTransform = copy.transform();
  if (auto* camera = CameraManager::Instance) camera->SetFollowTarget(&copy.transform());
  FillRiderSelect(*original);
}

void VehicleManager::FillRiderSelect(const RiderConfig& rider) {
  riderSelectUI.Fill(IsRiderOwned(activeRiderId), rider.riderPrice, rider.riderName,
                     "RIDER " + std::to_string(activeRiderId + 1) + " / " + std::to_string(riders.size()));
}

void VehicleManager::BuildRider(BikeConfig& bike) {
  RiderConfig* original = Pick(riders, activeRiderId);
  if (!original || !bike.riderSpawnTransform) {
    Log::Error("Rider " + std::to_string(activeRiderId) + " cannot sit on " + bike.bikeName + "!");
    return;
  }
  GameObject& copy = gameObject().scene().Instantiate(original->gameObject(), bike.riderSpawnTransform.get());
  copy.transform().SetLocalPosition(Vector3::zero);
  copy.transform().SetLocalRotation(Quaternion::identity);
  copy.SetActive(true);
  activeRiderTransform = copy.transform();
  if (auto* rider = copy.GetComponent<RiderConfig>()) activeBikeControl = bike.GenerateIngameVehicleComponents(*rider);
}

namespace {

int Wrap(int id, int offset, size_t count) {
  const int n = static_cast<int>(count);
  return n > 0 ? ((id + offset) % n + n) % n : 0;
}

}  // namespace

void VehicleManager::ChangeSelectedBike(int offset) {
  activeBikeId = Wrap(activeBikeId, offset, bikes.size());
  LoadSelectedVehicle();
}

void VehicleManager::ChangeSelectedRider(int offset) {
  activeRiderId = Wrap(activeRiderId, offset, riders.size());
  LoadSelectedRider();
}

float VehicleManager::GetSpeed() {
  BikeControl* bike = activeBikeControl.get();
  return bike ? bike->Speed : 0;
}

void VehicleManager::Update() {
  // A language chosen over the garage rebuilds the lines made from pieces.
  if (lastLoadedBikeWasInGarage && activeBikeConfig && bikeSelectLanguage_ != Catalogue::generation())
    FillBikeSelect(*activeBikeConfig.get());
  if (!activeBikeControl || !ScreenManager::instance || !ScreenManager::instance->IsIngame()) return;
  const float speed = std::fabs(GetSpeed());
  if (Mathf::RoundToInt(speed) != LastSpeed) UpdateSpeedometer(speed);
  const float miles = speed / 60 / 60 * Time::deltaTime();
  TotalDriveDistance += miles;
  TotalDriveDistanceSession += miles;
  const bool television = GameManager::Instance && GameManager::Instance->IsAndroidTVBuild;
  if (!television && FuelManager::Instance) FuelManager::Instance->DrainFuel(miles);
}

void AttachSpeedometerUi(Scene& scene) {
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles) return;
  if (GameObject* label = FindUiObject(scene, "SpeedLabel")) vehicles->IngameSpeedometerLabel = label->GetComponent<UiLabel>();
  if (GameObject* needle = FindUiObject(scene, "SpeedNeedle")) vehicles->IngameSpeedometerNeedleTransform = needle->transform();
  vehicles->UpdateSpeedometer(0);
}

void VehicleManager::UpdateSpeedometer(float speed) {
  LastSpeed = Mathf::RoundToInt(speed);
  if (IngameSpeedometerLabel) IngameSpeedometerLabel->SetText(std::to_string(LastSpeed) + " MPH");
  // 52 degrees at rest, through upright at 100 mph, to -52 at 200 mph and beyond.
  if (IngameSpeedometerNeedleTransform) {
    IngameSpeedometerNeedleTransform->SetLocalEulerAngles(
        {0, 0, Mathf::Lerp(52.0f, -52.0f, Mathf::InverseLerp(0.0f, 200.0f, speed))});
  }
}

void VehicleManager::FixedUpdate() {
  BikeControl* bike = activeBikeControl.get();
  Rigidbody* body = bike ? bike->SelfRigidbody.get() : nullptr;
  if (!body) return;
  LastVelocity = body->velocity();
  LastAngularVelocity = body->angularVelocity();
}

void VehicleManager::RestoreLastPlayerVelocities() {
  BikeControl* bike = activeBikeControl.get();
  Rigidbody* body = bike ? bike->SelfRigidbody.get() : nullptr;
  if (!body) return;
  body->SetVelocity(LastVelocity);
  body->SetAngularVelocity(LastAngularVelocity);
}

void VehicleManager::FlipVehicle() {
  // Upright on the nearest free lane where the bike is; the level re-entry at the spawn point
  // only where the map offers no lane.
  BikeRecovery* recovery = activeBikeControl ? activeBikeControl->GetComponent<BikeRecovery>() : nullptr;
  if (recovery && recovery->PlaceOnNearestLane()) return;
  RestartAtSpawn();
}

void VehicleManager::RestartAtSpawn() {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  game->CleanupLevel();
  game->EnterGame();
}

bool VehicleManager::IsActiveVehicleSirenOn() {
  VehicleData* vehicle = GetActiveVehicle();
  return vehicle && vehicle->isSirenActive;
}

bool VehicleManager::HasActiveVehicleGotSiren() {
  VehicleData* vehicle = GetActiveVehicle();
  return vehicle && vehicle->siren;
}

void VehicleManager::ToggleSiren() { SetSiren(!IsActiveVehicleSirenOn()); }
void VehicleManager::ForceDisableSiren() { SetSiren(false); }

void VehicleManager::SetSiren(bool on) {
  VehicleData* vehicle = GetActiveVehicle();
  if (!vehicle || !vehicle->siren) return;
  vehicle->siren->SetSirenState(on);
  vehicle->isSirenActive = on;
  if (auto* misc = MiscUIManager::instance) misc->UpdateIngameSirenButton();
}

void VehicleManager::SaveDriveDistance() { PlayerPrefs::SetFloat(kDriveDistanceKey, TotalDriveDistance); }
void VehicleManager::OnApplicationPause(bool /*paused*/) { SaveDriveDistance(); }
void VehicleManager::OnApplicationFocus(bool /*focused*/) { SaveDriveDistance(); }
void VehicleManager::OnApplicationQuit() { SaveDriveDistance(); }

}  // namespace vandrell
