#pragma once
// The traffic simulation comes with the traffic subsystem; until then the instance, the car
// count and the calls the session makes, doing nothing.

#include "platform/engine.h"

namespace vandrell {

class TrafficLaneManager : public Component {
 public:
  static inline TrafficLaneManager* Instance = nullptr;

  int TotalAIVehicles = 0;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  // Virtual so session tests can stand in a traffic manager of a chosen capacity.
  virtual void SetActiveMap(int /*MapID*/) {}
  virtual void DespawnAllTraffic() {}
  // One placement attempt; it may add no car.
  virtual void SpawnRandomTrafficVehicle(int /*roadId*/, int /*laneId*/) {}
};

}  // namespace vandrell
