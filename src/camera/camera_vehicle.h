#pragma once
// The ridden vehicle as the camera sees it: its first- and third-person anchors.

#include "economy/vehicle_data.h"
#include "economy/vehicle_manager.h"

namespace vandrell {

inline VehicleData* ActiveCameraVehicle() {
  return VehicleManager::Instance ? VehicleManager::Instance->GetActiveVehicle() : nullptr;
}

}  // namespace vandrell
