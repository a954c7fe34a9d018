#pragma once

#include <vector>

#include "autopilot/driving_style.h"
#include "autopilot/route_planner.h"
#include "platform/engine.h"

namespace vandrell {

class BikeControl;

// What a player's hands do this frame.
struct RideInputs {
  float pedal = 0;  // +1 throttle, -1 brake (and reverse when stopped)
  float steer = 0;  // -1 left, +1 right
  bool nitro = false;
};

// Follows a route by pure pursuit: steers for a point a speed-dependent distance ahead on the
// route, and holds a speed that lets it brake in time for the sharpest bend ahead and for a car
// in the way. Route points with a speed of their own (a ramp's run-up) are ridden at it.
class RideController {
 public:
  explicit RideController(DrivingStyle style = {}) : style_(std::move(style)) {}

  void Follow(Route route);
  void Clear() {
    route_ = {};
    next_ = 0;
  }
  bool following() const { return !route_.points.empty(); }
  // Within reach of the last point.
  bool Arrived(Vector3 position) const;
  float metresLeft(Vector3 position) const;
  const DrivingStyle& style() const { return style_; }

  RideInputs Steer(const BikeControl& bike);
  // The speed it aims at now, mph; for the log and tests.
  float targetMph() const { return targetMph_; }

  // The inputs on the axes a player's touch pedals, steering and boost button feed.
  static void Apply(const RideInputs& inputs);

 private:
  float BendSpeedAhead(Vector3 position, float& straightAhead, float& sharpestAhead) const;
  float TrafficSpeed(const BikeControl& bike, Vector3 forward) const;

  DrivingStyle style_;
  Route route_;
  size_t next_ = 0;  // the first route point not yet passed
  float targetMph_ = 0;
};

}  // namespace vandrell
