#pragma once
// The record of the ridden vehicle; filled by the bike set-up when it arrives.

#include "platform/engine.h"

namespace vandrell {

class BikeControl;
class VehicleController;

struct VehicleData {
  Ref<GameObject> Container;  // the bike's root object
  Ref<VehicleController> BikeHandler;  // empty for bikes
  Ref<vandrell::BikeControl> BikeControl;
  Ref<Rigidbody> SelfRigidbody;
  Ref<Transform> Camera3rdPersonTransform;
  Ref<Transform> Camera1stPersonTransform;
  bool isSirenActive = false;
  float Strength = 1;
};

}  // namespace vandrell
