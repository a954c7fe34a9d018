#pragma once

#include <string>

namespace vandrell {

// How the autopilot rides. The careful rider keeps a lower cruise, looks further ahead for cars
// and saves the nitro for long straights; the reckless one rides fast and barely looks.
struct DrivingStyle {
  std::string name = "careful";
  float cruiseMph = 38;
  float cornerMph = 14;            // through a right-angle bend
  float brakingMps2 = 5;           // the deceleration it plans its corners with
  float trafficLookSeconds = 2;    // of riding time ahead checked for cars
  float trafficGapMetres = 9;      // it stops this far behind a car
  float nitroStraightMetres = 90;  // of nearly straight road ahead before nitro
  float nitroMaxTurnDegrees = 8;   // the largest bend ahead with nitro on

  static DrivingStyle Careful();
  static DrivingStyle Reckless();
  // "careful" or "reckless"; anything else reads as careful.
  static DrivingStyle Named(const std::string& skill);
};

}  // namespace vandrell
