#pragma once

#include "platform/engine.h"

namespace vandrell {

class BikeControl;

// Watches the ridden bike for the moments the player cannot ride on by himself: lying on its
// side or wedged where the throttle moves it nowhere. Then the flip control is offered, and it
// puts the bike upright on the nearest traffic lane with no car on it.
class BikeRecovery : public Component {
 public:
  static constexpr float kStuckSeconds = 1.5f;   // of throttle without getting anywhere
  static constexpr float kStuckDistance = 2.5f;  // metres; less counts as getting nowhere

  Ref<BikeControl> Bike;

  // Overturned, or stuck for kStuckSeconds; never while the rider is off (he comes back anyway).
  bool NeedsRecovery() const;
  bool Overturned() const;
  // Upright, still, facing along the nearest lane that is clear of cars and walls; false (and
  // nothing moved) when the map has no lane to offer.
  bool PlaceOnNearestLane();

  void Awake() override;
  void Update() override;

 private:
  float stuckTime_ = 0;  // seconds of throttle since the bike last got somewhere
  Vector3 stuckFrom_;    // where it last got to
};

}  // namespace vandrell
