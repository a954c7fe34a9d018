#pragma once
// A ride at a pickup by a street: the lane nearest it and a start in that lane before it.

#include "bike/bike_control.h"
#include "economy/collectable_manager.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell::test {

constexpr float kPickupRunUp = 25;  // metres of lane ridden before the pickup

// Where a bike in the lane nearest a pickup passes it: the lane and its nearest point.
struct PickupPass {
  const Lane* lane = nullptr;
  float t = 0;
  float distance = 1e9f;  // metres from the pickup to the lane, in the ground plane
};

inline PickupPass NearestLane(const MapTrafficData& lanes, Vector3 pickup) {
  PickupPass best;
  for (const Road& road : lanes.RoadData)
    for (const Lane& lane : road.Lanes) {
      if (lane.Bezier.IsIntersection) continue;
      for (int k = 0; k <= 400; ++k) {
        const float t = k / 400.0f;
        const Vector3 p = lane.Bezier.GetPosition(t, true);
        const float d = Vector2::Distance({p.x, p.z}, {pickup.x, pickup.z});
        if (d < best.distance) best = {&lane, t, d};
      }
    }
  return best;
}

// The placed pickup of a type by a street nearest `from`, with a straight run-up in its lane;
// -1 when there is none.
inline int PickupByTheRoad(CollectableType type, int mapId, Vector3 from, PickupPass& pass) {
  const CollectableManager& collectables = *CollectableManager::instance;
  const MapTrafficData& lanes = TrafficLaneManager::Instance->TrafficData[size_t(mapId)];
  int best = -1;
  float bestDistance = 1e9f;
  for (int id : collectables.spawnedCollectables) {
    const CollectableData& c = collectables.collectables[size_t(id)];
    if (c.type != type) continue;
    const float d = Vector3::Distance(c.spawnPosition, from);
    if (d >= bestDistance) continue;
    const PickupPass near = NearestLane(lanes, c.spawnPosition);
    if (near.distance > 5 || near.t * near.lane->Bezier.CachedLength < kPickupRunUp) continue;
    best = id, bestDistance = d, pass = near;
  }
  return best;
}

// Stands the bike at rest in the pass's lane, kPickupRunUp metres before the pickup, facing it.
inline void PlaceBeforePickup(BikeControl& bike, const PickupPass& pass) {
  const LaneBezierHandler& bezier = pass.lane->Bezier;
  const float t = pass.t - kPickupRunUp / bezier.CachedLength;
  const Vector3 along = bezier.GetVelocity(t);
  bike.SelfRigidbody->SetPosition(bezier.GetPosition(t, true) + Vector3::up * 0.5f);
  bike.SelfRigidbody->SetRotation(Quaternion::LookRotation(Vector3(along.x, 0, along.z)));
  bike.SelfRigidbody->SetVelocity(Vector3::zero);
  bike.SelfRigidbody->SetAngularVelocity(Vector3::zero);
}

}  // namespace vandrell::test
