#include "traffic/bezier.h"

namespace vandrell::Bezier {

Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

Vector3 GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  t = Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

namespace {

template <typename PointAt>
float PolylineLength(int accuracy, PointAt&& pointAt) {
  if (accuracy <= 1) {
    Log::Error("GetLength accuracy must be higher than 1!");
    return 0.0f;
  }
  float length = 0.0f;
  Vector3 previous = pointAt(0.0f);
  for (int i = 1; i < accuracy; ++i) {
    const Vector3 next = pointAt(static_cast<float>(i) / static_cast<float>(accuracy));
    length += Vector3::Distance(previous, next);
    previous = next;
  }
  return length;
}

}  // namespace

float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, int accuracy) {
  return PolylineLength(accuracy, [&](float t) { return GetPoint(p0, p1, p2, t); });
}

float GetLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int accuracy) {
  return PolylineLength(accuracy, [&](float t) { return GetPoint(p0, p1, p2, p3, t); });
}

}  // namespace vandrell::Bezier
