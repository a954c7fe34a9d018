#pragma once

#include <vector>

#include "platform/engine.h"
#include "traffic/lane_bezier_handler.h"

namespace vandrell {

enum class BlockageType : int32_t { Player = 0, AI = 1, PlayerSiren = 2, None = 3 };

// The lane RoadData[RoadID].Lanes[LaneID] of the active map.
struct JointLaneData {
  int RoadID = 0;
  int LaneID = 0;
  friend bool operator==(const JointLaneData&, const JointLaneData&) = default;
};

// One car's place on its current lane.
struct AIVehicleLaneData {
  int VehicleID = 0;                         // index into the manager's CarObjects
  float VehicleProgress = 0.0f;              // t, 0..1
  float VehicleSpeed = 0.0f;                 // speed factor; 1 = 15 m/s
  int CalculationMode = 4;                   // detail level 0..4
  float TimeUntilNextProgressCheck = 0.0f;   // seconds
  float TimeUntilNextDistanceCheck = 0.0f;   // seconds
  float TimeUntilHornCanBeUsedAgain = 0.0f;  // seconds
  BlockageType LastBlockageReason = BlockageType::None;

  AIVehicleLaneData() = default;
  AIVehicleLaneData(int id, float progress, float speed)
      : VehicleID(id), VehicleProgress(progress), VehicleSpeed(speed) {}
};

struct Lane {
  Ref<GameObject> StartLane;  // the lane's start object, once the map is in the scene
  Ref<GameObject> EndLane;
  LaneBezierHandler Bezier;
  int JointLaneCount = 0;  // always the size of JointLanes
  int RoadID = 0;          // index of the road this lane belongs to
  bool WaitForClearIntersection = false;
  bool DontWaitForThisLane = false;
  std::vector<JointLaneData> JointLanes;  // lanes a car may continue into
  int TotalActiveAIVehicles = 0;
  int TotalInactiveAIVehicles = 0;
  std::vector<AIVehicleLaneData> ActiveAIVehicles;  // in order of arrival
};

struct Road {
  Ref<GameObject> RoadObj;
  int LaneCount = 0;
  int IntersectionID = -1;  // -1: not part of an intersection
  bool RoadClosed = false;
  std::vector<Lane> Lanes;
};

struct MapTrafficData {
  int RoadCount = 0;
  std::vector<Road> RoadData;
};

}  // namespace vandrell
