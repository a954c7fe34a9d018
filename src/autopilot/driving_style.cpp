/*
 * Holds the two riding presets and picks one by exact, case-sensitive name.
 */
#include "autopilot/driving_style.h"

namespace vandrell {

DrivingStyle DrivingStyle::Careful() {
  return {};
}

DrivingStyle DrivingStyle::Reckless() {
  // Starts from the careful defaults, so a field not set here keeps its careful value.
  DrivingStyle style;
  style.name = "reckless";
  style.cruiseMph = 70;
  style.cornerMph = 22;
  style.brakingMps2 = 9;
  style.trafficLookSeconds = 0.6f;
  style.trafficGapMetres = 3;
  style.nitroStraightMetres = 35;
  style.nitroMaxTurnDegrees = 25;
  return style;
}

DrivingStyle DrivingStyle::Named(const std::string& skill) {
  return skill == "reckless" ? Reckless() : Careful();
}

}  // namespace vandrell
