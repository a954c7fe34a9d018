#include <cmath>

#include "platform/physics/wheel_collider.h"

namespace eng {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  if (extremumSlip <= 0) return s > 0 ? asymptoteValue : 0.0f;
  if (s <= extremumSlip) {
    // Rises with a finite slope from zero and flattens into the extremum.
    const float t = s / extremumSlip;
    return extremumValue * t * (2.0f - t);
  }
  if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) return asymptoteValue;
  const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  return extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
}

}  // namespace eng
