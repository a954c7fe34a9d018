#pragma once
// The garage catalogue and the ridden bike. For now: the catalogue, building the selected bike
// and rider at the map's spawn point (a display model in the garage), the active vehicle, the
// miles ridden, the last velocities and the siren. The garage screens come with the garage.

#include <vector>

#include "bike/bike_config.h"
#include "bike/bike_records.h"
#include "economy/vehicle_data.h"
#include "platform/engine.h"

namespace vandrell {

class BikeControl;

struct StatUpgradeData {
  int groupId = 0;
  int tier = 0;
};

class VehicleManager : public Component {
 public:
  static inline VehicleManager* Instance = nullptr;

  std::vector<Ref<BikeConfig>> bikes;    // templates; bike id = index
  std::vector<Ref<RiderConfig>> riders;  // templates; rider id = index
  std::vector<StatUpgradeData> statUpgradeData;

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
  virtual void OnEnterRiderSelect() {}
  virtual void OnEnterWorkshop() { LoadSelectedVehicle(); }
  virtual void FlipVehicle();
  virtual bool IsActiveVehicleSirenOn();

  // Garage selection. Every bike and rider counts as owned until ownership comes with the garage.
  void ChangeSelectedBike(int offset);
  void ChangeSelectedRider(int offset);
  void ContinueSelectedBike();
  void ContinueSelectedRider();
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
};

// Hooks the in-game speedometer's label and needle up to the vehicle manager.
void AttachSpeedometerUi(Scene& scene);

}  // namespace vandrell
