#include "traffic/traffic_lane_manager.h"

namespace vandrell {

namespace {
constexpr float kRayLift = 10.0f;      // metres above the lane point the road ray starts
constexpr float kRayLength = 30.0f;    // metres
constexpr float kHeadingRate = 10.0f;  // per second: heading smoothing
constexpr float kHeightRate = 30.0f;   // per second: height smoothing
}  // namespace

void TrafficLaneManager::AlignToRoad(CarData& CurCarData, Lane& CurLane,
                                     AIVehicleLaneData& CurVehicleLaneData,
                                     Vector3 WantedVehiclePosition, float DeltaTime,
                                     bool ForceRaycast) {
  const int mode = CurVehicleLaneData.CalculationMode;
  if (mode > 2 || !CurCarData.VehicleObj) {
    CurCarData.LastTargetPosition = WantedVehiclePosition;
    return;
  }
  Transform& car = CurCarData.VehicleObj->transform();
  const float dt = DeltaTime;
  CurCarData.LastYBezierPos = WantedVehiclePosition.y;
  const Quaternion laneDir = CurLane.Bezier.GetDirection(CurVehicleLaneData.VehicleProgress);
  const float newYaw =
      Mathf::LerpAngle(car.eulerAngles().y, laneDir.eulerAngles().y, dt * kHeadingRate);

  bool cast = true;
  if (!ForceRaycast) {
    if (CurCarData.TimeSinceLastValidRaycast < float(mode + 1) * dt) cast = false;
    // Near cars ignore the frame's budget; farther ones only overrun it after a long dry spell.
    if (cast && mode > 0 && RaycastsThisFrame >= MaxRaycastsPerFrame &&
        CurCarData.TimeSinceLastValidRaycast <= 6.0f * dt)
      cast = false;
  }
  RaycastHit hit;
  bool found = false;
  if (cast) {
    ++RaycastsThisFrame;
    found = Physics::Raycast(WantedVehiclePosition + Vector3::up * kRayLift, Vector3::down, hit,
                             kRayLength, RoadLayer);
  }
  float y;
  if (found) {
    car.SetUp(hit.normal);
    y = ForceRaycast
            ? hit.point.y
            : Mathf::Lerp(CurCarData.LastYPoint, hit.point.y, Mathf::Clamp01(dt * kHeightRate));
    CurCarData.TimeSinceLastValidRaycast = 0.0f;
    CurCarData.RaycastUpVector = hit.normal;
    CurCarData.RaycastYPoint = hit.point.y;
  } else {
    CurCarData.TimeSinceLastValidRaycast += dt;
    car.SetUp(CurCarData.RaycastUpVector);
    y = Mathf::Lerp(CurCarData.LastYPoint, CurCarData.RaycastYPoint,
                    Mathf::Clamp01(dt * kHeightRate));
  }
  CurCarData.LastYPoint = y;
  car.Rotate(Vector3::up, Mathf::DeltaAngle(car.eulerAngles().y, newYaw));

  if (mode == 0) {
    const float spin = dt * 360.0f * CurCarData.Speed;  // degrees
    for (const Ref<Transform>& wheel : CurCarData.Wheels) {
      if (wheel) wheel->Rotate(Vector3::right, spin);
    }
  }
  CurCarData.LastTargetPosition = Vector3(WantedVehiclePosition.x, y, WantedVehiclePosition.z);
}

}  // namespace vandrell
