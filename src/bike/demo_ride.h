#pragma once

#include "platform/engine.h"

namespace vandrell {

// A scripted ride for headless runs: enters the first city, holds the touch throttle to a
// cruising speed along the road from the spawn point, then brakes, logging the bike's state.
class DemoRide : public Component {
 public:
  float cruiseSpeed = 40;  // mph
  float rideSeconds = 6;   // of throttle and cruising before the brakes

  void Start() override { StartRoutine(Ride()); }

 private:
  Routine Ride();
};

// Adds the demo ride to the game scene.
void StartDemoRide(Engine& engine);

}  // namespace vandrell
