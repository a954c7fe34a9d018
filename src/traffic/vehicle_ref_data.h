#pragma once

#include <vector>

#include "platform/engine.h"

namespace vandrell {

class AICarHandler;

// The parts of a traffic-car template the traffic needs, found once when a car is spawned.
class VehicleRefData : public Component {
 public:
  std::vector<Ref<Transform>> Wheels;
  Ref<AudioSource> HornAudio;
  Ref<GameObject> ColliderObj;
  Ref<AICarHandler> CarHandlerScript;
  Ref<eng::Rigidbody> Rigidbody;
  Ref<Transform> HazardLightsOff;
  Ref<Transform> HazardLightsOn;
};

}  // namespace vandrell
