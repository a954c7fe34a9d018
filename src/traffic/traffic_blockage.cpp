#include "traffic/traffic_lane_manager.h"

namespace vandrell {

namespace {

BlockageType ReasonOf(const AIVehicleLaneData& record) {
  return record.LastBlockageReason == BlockageType::Player ? BlockageType::Player
                                                           : BlockageType::AI;
}

// Flat forward (or right) of a lane direction.
Vector2 FlatAxis(Quaternion q, Vector3 axis) {
  return TrafficLaneManager::GetVector2NoY(q * axis);
}

bool Faces(Vector2 direction, Vector2 from, Vector2 point) {
  return Vector2::Dot(direction, (point - from).normalized()) >= 0.0f;
}

}  // namespace

BlockageType TrafficLaneManager::IsVehicleInProgress(Lane& SelectedLane, float MinProgress,
                                                     int CalculationMode,
                                                     float DistanceMultiplier) {
  const float range =
      DistanceBetweenVehicles / SelectedLane.Bezier.GetLength(10) * DistanceMultiplier;
  // The 0.001 keeps the asking car itself out of its own window.
  const float lo = MinProgress + 0.001f;
  const float hi = lo + range;
  for (const AIVehicleLaneData& record : SelectedLane.ActiveAIVehicles) {
    if (record.VehicleProgress < lo || record.VehicleProgress > hi) continue;
    if (CarObjects[size_t(record.VehicleID)].IsOnRoad) return ReasonOf(record);
  }
  if (CalculationMode > 1) return BlockageType::None;

  if (lo >= 1.0f - range && SelectedLane.JointLaneCount > 0) {
    for (const JointLaneData& joint : SelectedLane.JointLanes) {
      Lane& next = GetLane(joint);
      const float reach = DistanceBetweenVehicles / next.Bezier.GetLength(10) * 0.5f;
      for (const AIVehicleLaneData& record : next.ActiveAIVehicles) {
        if (record.VehicleProgress <= reach) return ReasonOf(record);
      }
    }
  }
  if (CalculationMode != 0) return BlockageType::None;

  const bool tracked = HasTrackedAIVehicle();
  const Vector2 player = GetVector2NoY(CachedPlayerPosition);
  const Vector2 other = GetVector2NoY(CachedActiveAIPosition);
  const LaneBezierHandler& curve = SelectedLane.Bezier;
  const Vector2 start = GetVector2NoY(curve.GetPosition(lo, true));
  const Quaternion startDir = curve.GetDirection(lo);
  const Vector2 startForward = FlatAxis(startDir, Vector3::forward);
  const Vector2 end = GetVector2NoY(curve.GetPosition(hi, true));
  const Quaternion endDir = curve.GetDirection(hi);
  const Vector2 endBack = -FlatAxis(endDir, Vector3::forward);

  const bool ahead =
      Faces(startForward, start, player) || (tracked && Faces(startForward, start, other));
  if (!ahead) return BlockageType::None;
  const bool beforeEnd = Faces(endBack, end, player) || (tracked && Faces(endBack, end, other));
  if (!beforeEnd) return BlockageType::None;
  if (IsWithinLeftRight(startDir, endDir, LaneWidth, player, start, end) ||
      (tracked && IsWithinLeftRight(startDir, endDir, LaneWidth, other, start, end)))
    return BlockageType::Player;
  return BlockageType::None;
}

bool TrafficLaneManager::IsWithinLeftRight(Quaternion StartDirection, Quaternion EndDirection,
                                           float Width, Vector2 FlatPlayerPosition,
                                           Vector2 StartCenter, Vector2 EndCenter) const {
  const Vector2 rS = FlatAxis(StartDirection, Vector3::right);
  const Vector2 rE = FlatAxis(EndDirection, Vector3::right);
  const Vector2& p = FlatPlayerPosition;
  const bool acrossStart =
      Faces(rS, StartCenter - rS * Width, p) && Faces(-rS, StartCenter + rS * Width, p);
  const bool acrossEnd =
      Faces(rE, EndCenter - rE * Width, p) && Faces(-rE, EndCenter + rE * Width, p);
  return acrossStart || acrossEnd;
}

bool TrafficLaneManager::CanJoinLane(Lane& NewLane, const AIVehicleLaneData& CurVehicleLaneData,
                                     float CarDistance, bool IsRoadChange) {
  if (!IsRoadChange) {
    return IsVehicleInProgress(NewLane, CurVehicleLaneData.VehicleProgress - 2.0f * CarDistance,
                               CurVehicleLaneData.CalculationMode, 1.0f) == BlockageType::None;
  }
  Road& road = ActiveMapTrafficData->RoadData[size_t(NewLane.RoadID)];
  if (road.RoadClosed) return false;
  if (road.IntersectionID < 0)
    return IsVehicleInProgress(NewLane, 0.0f, 0, 1.0f) == BlockageType::None;

  if (HasTrackedAIVehicle() &&
      (NewLane.Bezier.GetPosition(0.0f, true) - CachedActiveAIPosition).sqrMagnitude() <=
          100.0f * 100.0f)
    return false;
  if (NewLane.WaitForClearIntersection) {
    // A waiting lane enters only an empty crossing.
    for (int l = 0; l < road.LaneCount; ++l) {
      const Lane& other = road.Lanes[size_t(l)];
      if (&other == &NewLane || other.DontWaitForThisLane) continue;
      if (other.TotalActiveAIVehicles > 0) return false;
    }
    return true;
  }
  if (NewLane.DontWaitForThisLane) return true;
  // Ordinary lanes give way to cars already on waiting lanes.
  for (int l = 0; l < road.LaneCount; ++l) {
    const Lane& other = road.Lanes[size_t(l)];
    if (other.WaitForClearIntersection && other.TotalActiveAIVehicles > 0) return false;
  }
  return true;
}

}  // namespace vandrell
