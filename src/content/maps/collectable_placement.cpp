#include <algorithm>

#include "content/maps/city_dressing.h"
#include "content/maps/lane_network.h"
#include "content/maps/plan_random.h"

namespace vandrell {

namespace {

constexpr float kPickupLift = 1.0f;  // metres above the ground
// Pickups by a street stand on the pavement this far in from the kerb, so a bike in the kerb
// lane rides into them without climbing onto the pavement.
constexpr float kKerbInset = 0.8f;
// Pickups in a park or plaza stand just inside its pavement, where a rider leaving the kerb
// lane reaches them over open ground: deeper in, trees, sand and ramps stand in the way.
constexpr float kOpenGroundInset = 3.0f;  // metres beyond the pavement
constexpr float kMarkerLift = 1.0f;
constexpr float kPickupSpacing = 35.0f;  // metres between two pickups
constexpr float kSpawnAhead = 15.0f;     // metres from the lane start
constexpr float kSpawnLift = 0.5f;       // a bike dropped here settles onto the road

// Ground spots a rider reaches without leaving the pavement or the open ground of a park,
// plaza or quay: never inside a lot where buildings stand.
std::vector<Vector3> PickupCandidates(const CityPlan& plan) {
  const float kerb = plan.params.kerbHeight;
  std::vector<Vector3> spots;
  for (const Block& b : plan.blocks) {
    const GroundRect& r = b.rect;
    switch (b.use) {
      case BlockUse::Buildings:
        for (float f : {0.3f, 0.7f}) {
          spots.push_back(OnBlock(b, Mathf::Lerp(r.xMin, r.xMax, f), r.zMin + kKerbInset, kerb));
          spots.push_back(OnBlock(b, Mathf::Lerp(r.xMin, r.xMax, f), r.zMax - kKerbInset, kerb));
          spots.push_back(OnBlock(b, r.xMin + kKerbInset, Mathf::Lerp(r.zMin, r.zMax, f), kerb));
          spots.push_back(OnBlock(b, r.xMax - kKerbInset, Mathf::Lerp(r.zMin, r.zMax, f), kerb));
        }
        break;
      case BlockUse::Park:
      case BlockUse::Plaza: {
        const float in = plan.params.pavementWidth + kOpenGroundInset;
        for (float f : {0.3f, 0.7f}) {
          spots.push_back(OnBlock(b, Mathf::Lerp(r.xMin, r.xMax, f), r.zMin + in, kerb));
          spots.push_back(OnBlock(b, Mathf::Lerp(r.xMin, r.xMax, f), r.zMax - in, kerb));
          spots.push_back(OnBlock(b, r.xMin + in, Mathf::Lerp(r.zMin, r.zMax, f), kerb));
          spots.push_back(OnBlock(b, r.xMax - in, Mathf::Lerp(r.zMin, r.zMax, f), kerb));
        }
        break;
      }
      case BlockUse::Quay:
        if (r.width() > 40.0f) spots.push_back(OnBlock(b, r.centerX(), r.centerZ(), kerb));
        break;
      default:
        break;
    }
  }
  return spots;
}

// Keeps pickups off the run-up, flight and landing of every ramp.
bool InRampCorridor(const CityPlan& plan, Vector3 spot) {
  for (const Ramp& ramp : plan.ramps) {
    const Vector3 start = RampRunUpStart(ramp);
    const Vector3 a{start.x, 0.0f, start.z};
    const Vector3 b{ramp.landing.x, 0.0f, ramp.landing.z};
    const Vector3 ab = b - a;
    const float t =
        Mathf::Clamp01(Vector3::Dot(Vector3(spot.x, 0, spot.z) - a, ab) / ab.sqrMagnitude());
    const Vector3 closest = a + ab * t;
    if (Vector3::Distance(closest, {spot.x, 0.0f, spot.z}) < ramp.width + 4.0f) return true;
    if (Vector3::Distance(b, {spot.x, 0.0f, spot.z}) < 14.0f) return true;
  }
  return false;
}

}  // namespace

void PlaceCollectables(CityPlan& plan) {
  for (const Ramp& ramp : plan.ramps) {
    plan.collectables.push_back({CollectableType::StuntJump,
                                 ramp.landing + Vector3::up * kMarkerLift,
                                 {0.0f, ramp.yaw, 0.0f}});
  }
  PlanRandom rng = PlanRandom(plan.params.seed).Fork(4);
  std::vector<Vector3> spots = PickupCandidates(plan);
  for (int i = static_cast<int>(spots.size()) - 1; i > 0; --i)
    std::swap(spots[i], spots[rng.Range(0, i + 1)]);

  std::vector<Vector3> taken;
  auto take = [&](CollectableType type, int count) {
    for (const Vector3& spot : spots) {
      if (count == 0) return;
      if (InRampCorridor(plan, spot)) continue;
      if (std::any_of(taken.begin(), taken.end(),
                      [&](Vector3 t) { return Vector3::Distance(t, spot) < kPickupSpacing; })) {
        continue;
      }
      taken.push_back(spot);
      plan.collectables.push_back(
          {type, spot + Vector3::up * kPickupLift, {0.0f, rng.Range(0.0f, 360.0f), 0.0f}});
      --count;
    }
  };
  take(CollectableType::Badge, plan.params.badges);
  take(CollectableType::Donut, plan.params.donuts);
}

void PlaceSpawn(CityPlan& plan) {
  // The eastbound kerb lane of a street near the middle of the city, with the block ahead free.
  const MapParams& p = plan.params;
  const int row = p.junctionsZ / 2;
  const int column = std::max(0, p.junctionsX / 2 - 1);
  for (const RoadSegment& s : plan.segments) {
    const Junction& from = plan.junctions[s.fromJunction];
    if (!s.alongX || from.row != row || from.column != column) continue;
    const Lane& lane = plan.traffic.RoadData[s.trafficRoad].Lanes[SegmentLaneIndex(s, true, 0)];
    const float t = kSpawnAhead / lane.Bezier.CachedLength;
    plan.spawn.position = lane.Bezier.GetPosition(t, true) + Vector3::up * kSpawnLift;
    plan.spawn.rotation = Quaternion::LookRotation(
        Vector3(lane.Bezier.GetVelocity(t).x, 0.0f, lane.Bezier.GetVelocity(t).z));
    return;
  }
}

}  // namespace vandrell
