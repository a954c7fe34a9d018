#include <limits>

#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell {

namespace {
constexpr float kLaneSpeed = 15.0f;                        // metres per second at speed factor 1
constexpr Vector3 kParkedPosition(0.0f, -10000.0f, 0.0f);  // far below the world: out of sight
}  // namespace

void TrafficLaneManager::SetBodyState(CarData& car, bool kinematic, bool collisions,
                                      bool interpolate) {
  Rigidbody* body = car.VehicleRigidbody.get();
  if (!body) return;
  body->SetInterpolation(interpolate ? RigidbodyInterpolation::Interpolate
                                     : RigidbodyInterpolation::None);
  body->SetIsKinematic(kinematic);
  body->SetUseGravity(!kinematic);
  body->SetDetectCollisions(collisions);
}

void TrafficLaneManager::Unpark(CarData& car) {
  if (car.VehicleObj) car.VehicleObj->SetParked(false);
}

float TrafficLaneManager::UpdateAICalculationMode(AIVehicleLaneData& record, Lane& lane,
                                                  Vector3 position) {
  float sqr = (position - CachedPlayerPosition).sqrMagnitude();
  if (HasTrackedAIVehicle())
    sqr = Mathf::Min(sqr, Mathf::Max((position - CachedActiveAIPosition).sqrMagnitude(), 2500.0f));
  const float s = DetailScale();
  CarData& car = CarObjects[size_t(record.VehicleID)];
  const bool onRoad = car.IsOnRoad;

  if (sqr >= 40000.0f * s) {
    if (record.CalculationMode == 3) return 0.5f;
    record.CalculationMode = 3;
    SetBodyState(car, true, false, false);
    if (car.VehicleObj) {
      car.VehicleObj->transform().SetPosition(kParkedPosition);
      // Out of the renderer's, the physics' and the audio's lists; its scripts (the hazard
      // blink) run on.
      car.VehicleObj->SetParked(true);
    }
    return 0.5f;
  }
  // Modes 1 and 2: the on-lane body differs only in whether it collides.
  const int mode = sqr >= 22500.0f * s ? 2 : sqr >= 2500.0f * s ? 1 : 0;
  if (mode > 0) {
    const float next = onRoad ? (mode == 2 ? 0.2f : 0.05f) : 3.0f;
    if (record.CalculationMode == mode) {
      if (mode == 2 && onRoad) AlignToRoad(car, lane, record, position, 1.0f, false);
      return next;
    }
    record.CalculationMode = mode;
    Unpark(car);
    if (onRoad) {
      SetBodyState(car, true, mode == 1, false);
      AlignToRoad(car, lane, record, position, 1.0f, true);
    } else {
      SetBodyState(car, false, true, false);
    }
    return next;
  }
  if (record.CalculationMode == 0) return 5.0f;
  record.CalculationMode = 0;
  Unpark(car);
  if (onRoad) AlignToRoad(car, lane, record, position, 1.0f, true);
  SetBodyState(car, onRoad, true, true);
  return 5.0f;
}

void TrafficLaneManager::UpdateAIMovement(int road, float dt) {
  Road& data = ActiveMapTrafficData->RoadData[size_t(road)];
  Vector3 pos;  // carried from one car to the next, as far cars between checks do not refresh it
  for (int l = 0; l < data.LaneCount; ++l) {
    Lane& lane = data.Lanes[size_t(l)];
    const float length = lane.Bezier.GetLength(10);
    // From the back, because records leave the lane while it is walked.
    for (int i = int(lane.ActiveAIVehicles.size()) - 1; i >= 0; --i)
      UpdateRecord(lane, i, length, dt, pos);
  }
}

void TrafficLaneManager::HonkAt(CarData& car, AIVehicleLaneData& record) {
  record.TimeUntilHornCanBeUsedAgain = Random::Range(1.0f, 5.0f);
  if (!car.HornAudio) return;
  car.HornAudio->pitch = Random::Range(0.9f, 1.1f);
  car.HornAudio->Play();
}

void TrafficLaneManager::UpdateRecord(Lane& lane, int i, float length, float dt, Vector3& pos) {
  AIVehicleLaneData& record = lane.ActiveAIVehicles[size_t(i)];
  CarData& car = CarObjects[size_t(record.VehicleID)];

  if (!car.IsOnRoad) {
    if (record.TimeUntilNextDistanceCheck > 0.0f) {
      record.TimeUntilNextDistanceCheck -= dt;
      return;
    }
    pos = lane.Bezier.GetPosition(record.VehicleProgress, record.CalculationMode < 3);
    const float next = UpdateAICalculationMode(record, lane, pos);
    if (record.CalculationMode >= 3) {
      car.IsOnRoad = true;
      if (car.CarHandler) car.CarHandler->SetHazardLights(false);
      if (car.VehicleRigidbody) {
        car.VehicleRigidbody->SetIsKinematic(true);
        car.VehicleRigidbody->SetUseGravity(false);
      }
    } else {
      record.TimeUntilNextDistanceCheck = next;
    }
    return;
  }

  car.Speed = record.VehicleSpeed;
  if (!(record.CalculationMode >= 3 && record.TimeUntilNextDistanceCheck > 0.0f))
    pos = lane.Bezier.GetPosition(record.VehicleProgress, record.CalculationMode < 3);
  if (record.TimeUntilNextDistanceCheck <= 0.0f)
    record.TimeUntilNextDistanceCheck = UpdateAICalculationMode(record, lane, pos);

  if (record.TimeUntilNextProgressCheck <= 0.0f) {
    const BlockageType block =
        IsVehicleInProgress(lane, record.VehicleProgress, record.CalculationMode, 1.0f);
    if (block == BlockageType::None && record.VehicleProgress < 1.0f) {
      if (record.VehicleSpeed < 1.0f) record.VehicleSpeed += dt;
    } else {
      if (record.CalculationMode <= 1 && block == BlockageType::Player &&
          record.TimeUntilHornCanBeUsedAgain <= 0.0f)
        HonkAt(car, record);
      if (record.VehicleProgress >= 1.0f) {
        if (record.VehicleSpeed <= 0.0f) {
          if (record.CalculationMode == 3) record.TimeUntilNextProgressCheck = 1.0f;
          if (record.CalculationMode == 2) record.TimeUntilNextProgressCheck = 0.5f;
        }
      } else if (record.VehicleSpeed > 0.0f) {
        record.VehicleSpeed -= dt;
      } else if (record.VehicleSpeed < 0.0f) {
        record.VehicleSpeed = 0.0f;
      }
    }
    record.LastBlockageReason = block;
  }

  if (record.CalculationMode <= 2 && record.VehicleSpeed > 0.0f)
    AlignToRoad(car, lane, record, pos, dt, false);
  record.VehicleProgress += record.VehicleSpeed / length * dt * kLaneSpeed;

  if (record.VehicleProgress >= 1.0f) {
    record.VehicleProgress = 1.0f;
    if (lane.JointLaneCount < 1) {
      record.VehicleSpeed = 0.0f;
      record.TimeUntilNextProgressCheck = 10.0f;
    } else if (TryJoinNextLane(lane, i)) {
      return;  // the record now lives on the next lane, fresh
    }
  }
  record.TimeUntilNextProgressCheck -= dt;
  record.TimeUntilNextDistanceCheck -= dt;
  record.TimeUntilHornCanBeUsedAgain -= dt;
}

bool TrafficLaneManager::TryJoinNextLane(Lane& lane, int i) {
  AIVehicleLaneData& record = lane.ActiveAIVehicles[size_t(i)];
  bool allFree = true;
  for (const JointLaneData& joint : lane.JointLanes) {
    Lane& next = GetLane(joint);
    if (!CanJoinLane(next, record, DistanceBetweenVehicles / next.Bezier.GetLength(10), true))
      allFree = false;
  }
  if (!allFree) {
    record.VehicleSpeed = 0.0f;
    if (record.CalculationMode == 3) record.TimeUntilNextProgressCheck = 1.0f;
    if (record.CalculationMode == 2) record.TimeUntilNextProgressCheck = 0.5f;
    return false;
  }
  const AIVehicleLaneData moved(record.VehicleID, 0.0f, record.VehicleSpeed);
  Lane& next = GetLane(lane.JointLanes[size_t(Random::Range(0, lane.JointLaneCount))]);
  lane.ActiveAIVehicles.erase(lane.ActiveAIVehicles.begin() + i);
  --lane.TotalActiveAIVehicles;
  next.ActiveAIVehicles.push_back(moved);
  ++next.TotalActiveAIVehicles;
  return true;
}

}  // namespace vandrell
