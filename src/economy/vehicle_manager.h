#pragma once
// The garage catalogue and the ridden bike: the three garage screens, ownership and purchases,
// the workshop's parts, building the selected bike and rider (a display model in the garage),
// the active vehicle, the miles ridden, the last velocities, the siren and the stunt-jump check.

#include <vector>

#include "bike/bike_config.h"
#include "bike/bike_records.h"
#include "economy/customisation_data.h"
#include "economy/garage_ui.h"
#include "economy/vehicle_data.h"
#include "platform/engine.h"

namespace vandrell {

class BikeControl;

class VehicleManager : public Component {
 public:
  static inline VehicleManager* Instance = nullptr;

  std::vector<Ref<BikeConfig>> bikes;    // templates; bike id = index
  std::vector<Ref<RiderConfig>> riders;  // templates; rider id = index
  std::vector<PaintUpgradeData> paintUpgrades;
  std::vector<WheelUpgradeData> wheelUpgrades;
  std::vector<UnderglowUpgradeData> underglowUpgradeData;  // id 0 is no underglow
  std::vector<DecalUpgradeData> decalUpgradeData;
  std::vector<StatUpgradeData> statUpgradeData;

  RiderSelectUI riderSelectUI;
  BikeSelectUI bikeSelectUI;
  BikeCustomiseUI bikeCustomiseUI;

  // What every built bike is fitted with.
  Ref<GameObject> bikeSoundTemplate;      // carries a BikeSoundsHandler
  Ref<GameObject> brakeParticleTemplate;  // carries a ParticleSystem
  std::vector<HitGround> hitGroundData;
  MinMaxBikeSettings bikeSettingLimits;

  int activeBikeId = 0;
  int activeRiderId = 0;
  Ref<BikeConfig> activeBikeConfig;
  Ref<Transform> activeBikeTransform;
  Ref<Transform> activeRiderTransform;
  Ref<BikeControl> activeBikeControl;  // empty in the garage
  bool lastLoadedBikeWasInGarage = false;
  bool isJumpValidationActive = false;
  CustomisationCategory activeCustomisationCategory = CustomisationCategory::None;
  CustomisationCategory wantedCategorySwitch = CustomisationCategory::None;
  std::vector<Ref<CustomiseItemHandler>> activeUpgradeItems;
  Ref<GameObject> activeFrontWheel, activeRearWheel, activeUnderglow;
  int activeCustomisationItemId = 0;
  bool isUnownedUpgradeSelected = false;
  bool isLockedUpgradeSelected = false;
  Vector3 LastVelocity;         // metres per second, of the last physics step
  Vector3 LastAngularVelocity;  // radians per second

  float TotalDriveDistance = 0;         // miles
  float TotalDriveDistanceSession = 0;  // miles
  int LastSpeed = -1;                   // miles per hour shown on the speedometer
  Ref<UiLabel> IngameSpeedometerLabel;
  Ref<Transform> IngameSpeedometerNeedleTransform;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void UpdateSpeedometer(float speed);  // miles per hour
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // Virtual so session tests can stand in a ridden vehicle.
  virtual VehicleData* GetActiveVehicle();
  virtual void LoadSelectedVehicle();
  virtual void OnEnterGarage();
  virtual void OnEnterRiderSelect();
  virtual void OnEnterWorkshop();
  void LoadSelectedRider();
  virtual void FlipVehicle();
  // The level entered again with the bike at the spawn point.
  virtual void RestartAtSpawn();
  virtual bool IsActiveVehicleSirenOn();

  BikeConfig* BikeAt(int id) const;    // none outside the catalogue
  RiderConfig* RiderAt(int id) const;

  // Garage selection and purchases.
  void ChangeSelectedBike(int offset);
  void ChangeSelectedRider(int offset);
  void ContinueSelectedBike();
  void ContinueSelectedRider();
  void ConfirmPurchaseSelectedBike();
  void ConfirmPurchaseSelectedRider();
  void DeclinePurchaseSelectedBike() {}
  void DeclinePurchaseSelectedRider() {}
  bool IsVehicleOwned(int id) const;
  bool IsRiderOwned(int id) const;
  void UnlockVehicle(int id);
  void UnlockRider(int id);
  int GetTotalVehiclesOwned() const;  // over the catalogue's bikes only
  bool HasPlayerBeenNotifiedVehicleAvailable(int id) const;
  void NotifyPlayerVehicleAvailable(int id);
  // Starts the landing check of a stunt-jump marker; ignored while one runs.
  void DoValidateJump(int collectableId);

  // The workshop.
  void SetCustomisationCategory(CustomisationCategory category);
  void OnCustomisationItemClicked(int itemId);
  void PurchaseSelectedUpgrade();
  void UndoSelectedUpgrade();
  void ConfirmPurchaseSelectedUpgrade();
  void UndoSelectedUpgradeAndSelectCategory();
  void ApplyEquippedCustomisations();
  void SetVehicleWheels(int id);
  void SetVehicleUnderglow(int id);
  void SetVehiclePaint(int id);
  int GetEquippedItemId(CustomisationCategory category) const;
  int GetUpgradePrice(CustomisationCategory category, int id) const;
  void GetUpgradeLockValues(CustomisationCategory category, int id, int& jumps, int& needJumps, int& stars,
                            int& needStars, int& trophies, int& needTrophies) const;
  bool IsPaintUpgradeUnlocked(int id) const;
  bool IsWheelUpgradeUnlocked(int id) const;
  bool IsUnderglowUpgradeUnlocked(int id) const;
  void ShowLockedReason();
  // Bikes carry no kit vehicle wrapper, so there is nothing to repair.
  void RepairVehicle() {}

  float GetSpeed();  // mph
  bool HasActiveVehicleGotSiren();
  void ToggleSiren();
  void ForceDisableSiren();
  void RestoreLastPlayerVelocities();
  void SaveDriveDistance();

 private:
  void SetSiren(bool on);
  void BuildRider(BikeConfig& bike);
  void FillBikeSelect(const BikeConfig& bike);
  int bikeSelectLanguage_ = -1;  // the catalogue generation the bike select's built lines are in
  void FillRiderSelect(const RiderConfig& rider);
  Routine ValidateJump(int collectableId);
  bool IsUpgradeUnlocked(CustomisationCategory category, int id) const;
  void BuildItemList(CustomisationCategory category);
  void ShowIdleButtons();
  void SetEquippedItemId(CustomisationCategory category, int id);
};

// Hooks the in-game speedometer's label and needle up to the vehicle manager.
void AttachSpeedometerUi(Scene& scene);

}  // namespace vandrell
