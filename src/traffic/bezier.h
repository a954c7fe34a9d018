#pragma once

#include "platform/engine.h"

namespace vandrell {

// Pure curve maths of the traffic lanes: quadratic (p0, p1, p2) and cubic (p0, p1, p2, p3).
namespace Bezier {

// t is clamped to [0, 1].
Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t);
Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

// The quadratic form does not clamp t; the cubic form does.
Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t);
Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

// Polyline through the samples at t = i / accuracy for i = 0 .. accuracy - 1, so the last
// stretch from (accuracy - 1) / accuracy to 1 is never measured. Metres; 0 with an error line
// when accuracy <= 1.
float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, int accuracy);
float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int accuracy);

}  // namespace Bezier

}  // namespace vandrell
