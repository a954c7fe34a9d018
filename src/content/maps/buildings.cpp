#include <algorithm>

#include "content/maps/city_dressing.h"
#include "content/maps/plan_random.h"

namespace vandrell {

namespace {

constexpr float kMaxLot = 34.0f;  // metres; lots are split until both sides are shorter
constexpr float kMinLot = 12.0f;
constexpr float kSetback = 1.0f;       // metres of open ground around each building
constexpr float kFootingDepth = 1.0f;  // metres a building reaches below its lowest ground

// Facades: warm plaster, brick, sandstone, pale blue and grey glass.
constexpr Color kFacades[] = {
    {0.86f, 0.78f, 0.64f}, {0.72f, 0.42f, 0.32f}, {0.80f, 0.70f, 0.52f}, {0.62f, 0.70f, 0.78f},
    {0.55f, 0.58f, 0.62f}, {0.90f, 0.86f, 0.80f}, {0.66f, 0.52f, 0.44f}, {0.74f, 0.80f, 0.70f},
};

void SplitLots(const GroundRect& r, PlanRandom& rng, std::vector<GroundRect>& out) {
  const bool splitX = r.width() >= r.depth();
  const float side = splitX ? r.width() : r.depth();
  if (side <= kMaxLot || side < 2.0f * kMinLot) {
    out.push_back(r);
    return;
  }
  const float cut = Mathf::Clamp(side * rng.Range(0.35f, 0.65f), kMinLot, side - kMinLot);
  GroundRect a = r, b = r;
  if (splitX) {
    a.xMax = b.xMin = r.xMin + cut;
  } else {
    a.zMax = b.zMin = r.zMin + cut;
  }
  SplitLots(a, rng, out);
  SplitLots(b, rng, out);
}

}  // namespace

void PlaceBuildings(CityPlan& plan) {
  const MapParams& p = plan.params;
  PlanRandom rng = PlanRandom(p.seed).Fork(5);
  const float maxReach = Mathf::Max(plan.bounds.width(), plan.bounds.depth()) * 0.5f;
  for (const Block& block : plan.blocks) {
    if (block.use != BlockUse::Buildings && block.use != BlockUse::Margin) continue;
    const GroundRect& r = block.rect;
    const GroundRect inner{r.xMin + p.pavementWidth, r.zMin + p.pavementWidth,
                           r.xMax - p.pavementWidth, r.zMax - p.pavementWidth};
    if (inner.width() < kMinLot * 0.5f || inner.depth() < kMinLot * 0.5f) continue;
    std::vector<GroundRect> lots;
    SplitLots(inner, rng, lots);
    // Taller towards the middle of the city.
    const float centrality =
        1.0f - Mathf::Clamp01(Mathf::Sqrt(r.centerX() * r.centerX() + r.centerZ() * r.centerZ()) /
                              maxReach);
    for (const GroundRect& lot : lots) {
      if (!rng.Chance(p.buildingDensity)) continue;
      Building b;
      b.footprint = {lot.xMin + kSetback, lot.zMin + kSetback, lot.xMax - kSetback,
                     lot.zMax - kSetback};
      float lowest = Mathf::Infinity;
      for (float x : {b.footprint.xMin, b.footprint.xMax}) {
        for (float z : {b.footprint.zMin, b.footprint.zMax}) {
          lowest = Mathf::Min(lowest, block.SurfaceY(x, z, p.kerbHeight));
        }
      }
      b.baseY = lowest - kFootingDepth;
      const float span = p.buildingMaxHeight - p.buildingMinHeight;
      const float pick = rng.Value();
      b.height =
          kFootingDepth + p.buildingMinHeight + span * pick * pick * (0.35f + 0.65f * centrality);
      const Color base = kFacades[rng.Range(0, static_cast<int>(std::size(kFacades)))];
      const float shade = rng.Range(0.9f, 1.08f);
      b.color = {Mathf::Clamp01(base.r * shade), Mathf::Clamp01(base.g * shade),
                 Mathf::Clamp01(base.b * shade)};
      b.district = block.district;
      plan.buildings.push_back(b);
    }
  }
}

}  // namespace vandrell
