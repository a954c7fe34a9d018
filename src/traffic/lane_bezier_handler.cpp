#include "traffic/lane_bezier_handler.h"

#include "traffic/bezier.h"

namespace vandrell {

void LaneBezierHandler::UpdateCachedPoints() {
  if (!IsStartPoint) return;
  CachedPoints[0] = StartPoint;
  CachedPoints[1] = BezierPoints.size() > 0 ? BezierPoints[0] : Vector3::zero;
  CachedPoints[2] = BezierPoints.size() > 1 ? BezierPoints[1] : Vector3::zero;
  CachedPoints[3] = EndPoint;
}

Vector3 LaneBezierHandler::GetPosition(float t, bool UseBezierCurve) const {
  const auto& p = CachedPoints;
  if (t == 0.0f) return p[0];
  if (t == 1.0f) return p[3];
  if (UseBezierCurve) {
    if (controlPointCount() >= 2) return Bezier::GetPoint(p[0], p[1], p[2], p[3], t);
    if (controlPointCount() == 1) return Bezier::GetPoint(p[0], p[1], p[3], t);
  }
  return p[0] + (p[3] - p[0]) * t;
}

float LaneBezierHandler::GetLength(int Accuracy) {
  if (CachedLength > 0.0f) return CachedLength;
  const auto& p = CachedPoints;
  if (controlPointCount() >= 2) {
    CachedLength = Bezier::GetLength(p[0], p[1], p[2], p[3], Accuracy);
  } else if (controlPointCount() == 1) {
    CachedLength = Bezier::GetLength(p[0], p[1], p[3], Accuracy);
  } else {
    CachedLength = Vector3::Distance(p[0], p[3]);
  }
  return CachedLength;
}

Vector3 LaneBezierHandler::GetVelocity(float t) const {
  const auto& p = CachedPoints;
  if (controlPointCount() >= 2) return Bezier::GetFirstDerivative(p[0], p[1], p[2], p[3], t);
  if (controlPointCount() == 1) return Bezier::GetFirstDerivative(p[0], p[1], p[3], t);
  return p[3] - p[0];
}

Quaternion LaneBezierHandler::GetDirection(float t) const {
  return CachedDir[Mathf::RoundToInt(Mathf::Clamp01(t) * 5.0f)];
}

void LaneBezierHandler::SetPoint(int i, Vector3 NewPos) {
  switch (i) {
    case 0:
      StartPoint = NewPos;
      break;
    case 1:
      if (!BezierPoints.empty()) BezierPoints[0] = NewPos;
      break;
    case 2:
      if (BezierPoints.size() > 1) BezierPoints[1] = NewPos;
      break;
    case 3:
      EndPoint = NewPos;
      break;
    default:
      break;
  }
  UpdateCachedPoints();
}

void LaneBezierHandler::BakeDirections() {
  for (int i = 0; i < 6; ++i) {
    CachedDir[i] = Quaternion::LookRotation(GetVelocity(static_cast<float>(i) * 0.2f).normalized());
  }
}

}  // namespace vandrell
