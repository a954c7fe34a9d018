#pragma once
// The record of the ridden vehicle, made by the bike set-up and reached through
// VehicleManager::GetActiveVehicle().

#include "platform/engine.h"

namespace vandrell {

class BikeControl;
class SirenHandler;
class VehicleController;

struct VehicleData {
  VehicleData() = default;
  VehicleData(Ref<GameObject> container, Ref<VehicleController> bikeHandler, Ref<vandrell::BikeControl> bikeControl,
              Ref<Rigidbody> selfRigidbody, Ref<SirenHandler> siren, Ref<Transform> camera3rdPerson,
              Ref<Transform> camera1stPerson, float strength)
      : Container(container),
        BikeHandler(bikeHandler),
        BikeControl(bikeControl),
        SelfRigidbody(selfRigidbody),
        siren(siren),
        Camera3rdPersonTransform(camera3rdPerson),
        Camera1stPersonTransform(camera1stPerson),
        Strength(strength) {}

  Ref<GameObject> Container;  // the bike's root object
  Ref<VehicleController> BikeHandler;  // empty for bikes
  Ref<vandrell::BikeControl> BikeControl;
  Ref<Rigidbody> SelfRigidbody;
  Ref<SirenHandler> siren;  // may be absent
  Ref<Transform> Camera3rdPersonTransform;
  Ref<Transform> Camera1stPersonTransform;
  bool isSirenActive = false;
  float Strength = 1;
};

}  // namespace vandrell
