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

class AICarHandler;

// One live traffic car.
struct CarData {
  Ref<GameObject> VehicleObj;
  Ref<Rigidbody> VehicleRigidbody;
  std::vector<Ref<Transform>> Wheels;
  Ref<AudioSource> HornAudio;
  float Speed = 0.0f;                      // the lane record's speed factor, refreshed each frame
  float TimeSinceLastValidRaycast = 0.0f;  // seconds
  Vector3 RaycastUpVector;                 // last road normal found
  float LastYPoint = 0.0f;                 // metres, current smoothed height
  float RaycastYPoint = 0.0f;              // metres, last road height found
  float LastYBezierPos = 0.0f;             // metres, lane curve height at the last alignment
  Vector3 LastTargetPosition;              // metres, where the physics step pulls the car
  Ref<AICarHandler> CarHandler;
  bool IsOnRoad = true;  // following its lane; false after being rammed

  CarData() = default;
  CarData(Ref<GameObject> object, std::vector<Ref<Transform>> wheels, Ref<AudioSource> horn,
          Ref<Rigidbody> body, Ref<AICarHandler> handler)
      : VehicleObj(object),
        VehicleRigidbody(body),
        Wheels(std::move(wheels)),
        HornAudio(horn),
        CarHandler(handler) {}
};

// One pooled spark effect.
struct SparkData {
  Ref<GameObject> Obj;
  Ref<ParticleSystem> Particle;

  explicit SparkData(GameObject& object)
      : Obj(object), Particle(object.GetComponent<ParticleSystem>()) {
    if (Particle) Particle->Stop(true);
  }
};

}  // namespace vandrell
