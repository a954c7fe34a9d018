#pragma once
// The garage and catalogue come with the garage subsystem; until then the instance, the
// catalogue sizes the saved records grow to, and the calls the session makes.

#include <optional>
#include <vector>

#include "economy/vehicle_data.h"
#include "platform/engine.h"

namespace vandrell {

// Catalogue entries as the save data needs them; the garage adds the rest.
struct BikeConfig {};
struct RiderConfig {};
struct StatUpgradeData {
  int groupId = 0;
  int tier = 0;
};

class VehicleManager : public Component {
 public:
  static inline VehicleManager* Instance = nullptr;

  std::vector<BikeConfig> bikes;
  std::vector<RiderConfig> riders;
  std::vector<StatUpgradeData> statUpgradeData;

  float TotalDriveDistance = 0;         // miles
  float TotalDriveDistanceSession = 0;  // miles

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // Virtual so session tests can stand in a ridden vehicle.
  virtual VehicleData* GetActiveVehicle() { return nullptr; }
  virtual void LoadSelectedVehicle() {}
  virtual void OnEnterGarage() {}
  virtual void OnEnterRiderSelect() {}
  virtual void OnEnterWorkshop() {}
  virtual void FlipVehicle() {}
  virtual bool IsActiveVehicleSirenOn() { return false; }
};

}  // namespace vandrell
