#include "bike/bike_recovery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bike/bike_control.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell {
namespace {

constexpr float kOverturnedRoll = 60;    // degrees either side
constexpr float kOverturnedPitch = 50;   // degrees nose up or down
constexpr float kLaneSampleStep = 0.1f;  // fraction of a lane between candidate spots
constexpr float kClearRadius = 1.6f;     // metres around the spot that must be empty
constexpr float kCarClearance = 10;      // metres to the nearest traffic car
constexpr float kSurfaceProbe = 4;       // metres above the lane the road is looked for from
constexpr float kRoadAhead = 10;         // metres of lane ahead that must be free to ride off

struct Spot {
  Vector3 position;
  Vector3 heading;
  float distance;
};

std::vector<Spot> LaneSpots(const Vector3& from) {
  std::vector<Spot> spots;
  TrafficLaneManager* traffic = TrafficLaneManager::Instance;
  if (!traffic || !traffic->ActiveMapTrafficData) return spots;
  for (Road& road : traffic->ActiveMapTrafficData->RoadData) {
    if (road.RoadClosed) continue;
    for (Lane& lane : road.Lanes) {
      for (float t = 0; t <= 1.0f + 1e-4f; t += kLaneSampleStep) {
        const float at = std::min(t, 1.0f);
        const Vector3 point = lane.Bezier.GetPosition(at, true);
        Vector3 heading = lane.Bezier.GetPosition(std::min(at + 0.05f, 1.0f), true) -
                          lane.Bezier.GetPosition(std::max(at - 0.05f, 0.0f), true);
        heading.y = 0;
        if (heading.sqrMagnitude() < 1e-6f) continue;
        spots.push_back({point, heading.normalized(), Vector3::Distance(point, from)});
      }
    }
  }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
  return spots;
}

bool ClearOfCars(const Vector3& spot) {
  TrafficLaneManager* traffic = TrafficLaneManager::Instance;
  if (!traffic) return true;
  for (const CarData& car : traffic->CarObjects) {
    const GameObject* object = car.VehicleObj.get();
    if (object && object->activeInHierarchy() &&
        Vector3::Distance(object->transform().position(), spot) < kCarClearance)
      return false;
  }
  return true;
}

}  // namespace

void BikeRecovery::Awake() {
  if (!Bike) Bike = GetComponent<BikeControl>();
}

bool BikeRecovery::Overturned() const {
  if (!Bike) return false;
  const Vector3 euler = Bike->transform().eulerAngles();
  return std::fabs(BikeControl::FixDegrees(euler.z)) > kOverturnedRoll ||
         std::fabs(BikeControl::FixDegrees(euler.x)) > kOverturnedPitch;
}

bool BikeRecovery::NeedsRecovery() const {
  if (!Bike || Bike->Crashed) return false;
  return Overturned() || stuckTime_ >= kStuckSeconds;
}

void BikeRecovery::Update() {
  if (!Bike || Bike->Crashed) {
    stuckTime_ = 0;
    stuckFrom_ = Bike ? Bike->transform().position() : Vector3::zero;
    return;
  }
  // Stuck is throttle that gets the bike nowhere: wheels spinning, nose on a wall or sliding
  // along it. Any real progress starts the count again.
  const Vector3 here = Bike->transform().position();
  if (Vector3::Distance(here, stuckFrom_) > kStuckDistance) {
    stuckFrom_ = here;
    stuckTime_ = 0;
  }
  const bool pushing = Bike->Acceleration != 0 || Bike->UsingNitro;
  if (pushing) stuckTime_ += Time::deltaTime();
}

bool BikeRecovery::PlaceOnNearestLane() {
  if (!Bike || !Bike->SelfRigidbody) return false;
  Rigidbody& body = *Bike->SelfRigidbody;
  const uint32_t road = Layers::GetMask({"Default", "Road", "World"});
  const uint32_t solid = Layers::GetMask({"Default", "World", "Traffic", "TrafficDynamic", "Props"});
  for (const Spot& spot : LaneSpots(Bike->transform().position())) {
    RaycastHit ground;
    if (!Physics::Raycast(spot.position + Vector3::up * kSurfaceProbe, Vector3::down, ground, kSurfaceProbe * 2, road,
                          QueryTriggerInteraction::Ignore))
      continue;
    const Vector3 place = ground.point + Vector3::up * 0.05f;
    if (!ClearOfCars(place)) continue;
    const Vector3 centre = place + Vector3::up * (kClearRadius + 0.2f);
    if (!Physics::OverlapSphere(centre, kClearRadius, solid, QueryTriggerInteraction::Ignore).empty()) continue;
    RaycastHit ahead;
    if (Physics::SphereCast(centre, 0.5f, spot.heading, ahead, kRoadAhead, solid, QueryTriggerInteraction::Ignore))
      continue;
    body.SetVelocity(Vector3::zero);
    body.SetAngularVelocity(Vector3::zero);
    body.SetPosition(place);
    body.SetRotation(Quaternion::LookRotation(spot.heading));
    stuckTime_ = 0;
    stuckFrom_ = place;
    Log::Info("Bike put back on a lane " + FloatText(std::round(spot.distance)) + " m away");
    return true;
  }
  return false;
}

}  // namespace vandrell
