#include <algorithm>

#include "content/maps/city_dressing.h"
#include "content/maps/plan_random.h"

namespace vandrell {

namespace {

constexpr float kLampInset = 0.7f;      // metres from the kerb edge
constexpr float kClearOfPickup = 3.0f;  // metres between a pickup and anything standing
constexpr float kRampKeepOut = 6.0f;    // metres either side of a ramp's flight line
constexpr float kConeOffset = 3.5f;     // metres beside a ramp's run-up
constexpr float kBarrierGap = 12.0f;    // metres between quay barriers
constexpr float kPropSpacing = 1.5f;    // metres between two props, so none starts inside another
constexpr int kSandTries = 12;          // places tried for a park's sand before it goes without

float FlatDistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector2 pa{p.x - a.x, p.z - a.z}, ab{b.x - a.x, b.z - a.z};
  const float t =
      Mathf::Clamp01((pa.x * ab.x + pa.y * ab.y) / Mathf::Max(ab.sqrMagnitude(), 1e-6f));
  return Vector2::Distance(pa, ab * t);
}

bool Clear(const CityPlan& plan, Vector3 spot) {
  for (const CollectableSpot& c : plan.collectables) {
    if (Vector2::Distance({c.position.x, c.position.z}, {spot.x, spot.z}) < kClearOfPickup)
      return false;
  }
  for (const Ramp& r : plan.ramps) {
    if (FlatDistanceToSegment(spot, RampRunUpStart(r), RampRideOutEnd(r)) < kRampKeepOut)
      return false;
  }
  return true;
}

// Whether loose ground at rect would lie under a ramp's run-up, flight or ride-out.
bool UnderARamp(const CityPlan& plan, const GroundRect& rect) {
  const GroundRect grown{rect.xMin - kRampKeepOut, rect.zMin - kRampKeepOut,
                         rect.xMax + kRampKeepOut, rect.zMax + kRampKeepOut};
  return std::any_of(plan.ramps.begin(), plan.ramps.end(), [&](const Ramp& r) {
    const Vector3 a = RampRunUpStart(r), b = RampRideOutEnd(r);
    const int steps = static_cast<int>(Vector3::Distance(a, b)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / steps);
      if (grown.Contains(p.x, p.z)) return true;
    }
    return false;
  });
}

bool ClearOfProps(const CityPlan& plan, Vector3 spot) {
  return std::none_of(plan.props.begin(), plan.props.end(), [&](const Prop& p) {
    return Vector2::Distance({p.position.x, p.position.z}, {spot.x, spot.z}) < kPropSpacing;
  });
}

const Block* BlockUnder(const CityPlan& plan, Vector3 spot) {
  for (const Block& b : plan.blocks) {
    if (b.rect.Contains(spot.x, spot.z)) return &b;
  }
  return nullptr;
}

bool OnSand(const CityPlan& plan, Vector3 spot) {
  return std::any_of(plan.sand.begin(), plan.sand.end(),
                     [&](const SandPatch& s) { return s.rect.Contains(spot.x, spot.z); });
}

// Points every spacing along one edge of a block, inset towards its inside, facing out.
void EdgeLamps(CityPlan& plan, const Block& b, Vector3 from, Vector3 to, Vector3 outward) {
  const float spacing = plan.params.lampSpacing;
  const float length = Vector3::Distance(from, to);
  const int count = static_cast<int>(length / spacing);
  for (int i = 0; i < count; ++i) {
    const Vector3 along = Vector3::Lerp(from, to, (i + 0.5f) / count) - outward * kLampInset;
    const Vector3 spot = OnBlock(b, along.x, along.z, plan.params.kerbHeight);
    if (!Clear(plan, spot)) continue;
    plan.lamps.push_back({spot, Mathf::Atan2(outward.x, outward.z) * Mathf::Rad2Deg, b.district});
  }
}

void PlaceSand(CityPlan& plan, PlanRandom& rng) {
  const MapParams& p = plan.params;
  for (int bi = 0; bi < static_cast<int>(plan.blocks.size()); ++bi) {
    const Block& b = plan.blocks[bi];
    if (b.use != BlockUse::Park) continue;
    const GroundRect& r = b.rect;
    // A bike on sand slows and slides: none under a jump.
    for (int tries = 0; tries < kSandTries; ++tries) {
      const float w = r.width() * rng.Range(0.15f, 0.25f), d = r.depth() * rng.Range(0.15f, 0.25f);
      const float x =
          rng.Range(r.xMin + p.pavementWidth + 4.0f, r.xMax - p.pavementWidth - 4.0f - w);
      const float z =
          rng.Range(r.zMin + p.pavementWidth + 4.0f, r.zMax - p.pavementWidth - 4.0f - d);
      const GroundRect patch{x, z, x + w, z + d};
      if (UnderARamp(plan, patch)) continue;
      plan.sand.push_back({patch, bi});
      break;
    }
  }
}

// Along every edge that faces a road.
void PlaceLamps(CityPlan& plan) {
  for (const Block& b : plan.blocks) {
    const GroundRect& r = b.rect;
    const Vector3 sw{r.xMin, 0, r.zMin}, se{r.xMax, 0, r.zMin}, nw{r.xMin, 0, r.zMax},
        ne{r.xMax, 0, r.zMax};
    switch (b.use) {
      case BlockUse::Buildings:
      case BlockUse::Park:
      case BlockUse::Plaza:
        EdgeLamps(plan, b, sw, se, Vector3::back);
        EdgeLamps(plan, b, nw, ne, Vector3::forward);
        EdgeLamps(plan, b, sw, nw, Vector3::left);
        EdgeLamps(plan, b, se, ne, Vector3::right);
        break;
      case BlockUse::Canal:
        if (r.zMin > plan.rowZ.front() && r.zMax < plan.rowZ.back()) {
          EdgeLamps(plan, b, sw, se, Vector3::back);
          EdgeLamps(plan, b, nw, ne, Vector3::forward);
        }
        break;
      case BlockUse::Quay:
        if (r.width() > plan.params.lampSpacing) EdgeLamps(plan, b, nw, ne, Vector3::forward);
        break;
      default:
        break;
    }
  }
}

void PlaceTrees(CityPlan& plan, PlanRandom& rng) {
  const MapParams& p = plan.params;
  for (const Block& b : plan.blocks) {
    if (b.use != BlockUse::Park) continue;
    const float inset = p.pavementWidth + 3.0f;
    for (int n = 0, tries = 0; n < p.treesPerPark && tries < p.treesPerPark * 8; ++tries) {
      const Vector3 spot =
          OnBlock(b, rng.Range(b.rect.xMin + inset, b.rect.xMax - inset),
                  rng.Range(b.rect.zMin + inset, b.rect.zMax - inset), p.kerbHeight);
      if (!Clear(plan, spot) || OnSand(plan, spot)) continue;
      plan.trees.push_back({spot, rng.Range(5.0f, 9.0f), b.district});
      ++n;
    }
  }
}

// Cones line the run-ups (the rest stand about a plaza), barriers the quay edge, bins stand
// beside every third lamp.
void PlaceProps(CityPlan& plan, PlanRandom& rng) {
  const MapParams& p = plan.params;
  int cones = p.cones, barriers = p.barriers, bins = p.bins;
  for (const Ramp& r : plan.ramps) {
    const Vector3 dir = (r.landing - r.base).normalized();
    const Vector3 side{dir.z, 0.0f, -dir.x};
    for (float along : {-6.0f, -2.0f}) {
      for (float s : {-1.0f, 1.0f}) {
        if (cones <= 0) break;
        const Vector3 spot = r.base + dir * along + side * (s * kConeOffset);
        plan.props.push_back(
            {PropKind::Cone, OnBlock(plan.blocks[r.block], spot.x, spot.z, p.kerbHeight), r.yaw});
        --cones;
      }
    }
  }
  for (const Block& b : plan.blocks) {
    if (b.use != BlockUse::Quay) continue;
    for (float x = b.rect.xMin + kBarrierGap * 0.5f; x < b.rect.xMax && barriers > 0;
         x += kBarrierGap) {
      const Vector3 spot = OnBlock(b, x, b.rect.zMin + 1.0f, p.kerbHeight);
      if (!Clear(plan, spot)) continue;
      plan.props.push_back({PropKind::Barrier, spot, 90.0f});
      --barriers;
    }
  }
  for (size_t i = 0; i < plan.lamps.size() && bins > 0; i += 3) {
    const Lamp& lamp = plan.lamps[i];
    const float yaw = lamp.yaw * Mathf::Deg2Rad;
    const Vector3 along{Mathf::Cos(yaw), 0.0f, -Mathf::Sin(yaw)};
    const Vector3 beside = lamp.position + along * 2.0f;
    const Block* block = BlockUnder(plan, beside);
    if (!block || !Clear(plan, beside) || !ClearOfProps(plan, beside)) continue;
    plan.props.push_back(
        {PropKind::Bin, OnBlock(*block, beside.x, beside.z, p.kerbHeight), lamp.yaw});
    --bins;
  }
  const Block* anyPlaza = nullptr;
  for (const Block& b : plan.blocks) {
    if (b.use == BlockUse::Plaza) anyPlaza = &b;
  }
  for (int n = 0; anyPlaza && cones > 0 && n < 200; ++n) {
    const Block& b = *anyPlaza;
    const Vector3 spot = OnBlock(b, rng.Range(b.rect.xMin + 8.0f, b.rect.xMax - 8.0f),
                                 rng.Range(b.rect.zMin + 8.0f, b.rect.zMax - 8.0f), p.kerbHeight);
    if (!Clear(plan, spot) || !ClearOfProps(plan, spot)) continue;
    plan.props.push_back({PropKind::Cone, spot, rng.Range(0.0f, 360.0f)});
    --cones;
  }
}

}  // namespace

void PlaceStreetFurniture(CityPlan& plan) {
  PlanRandom rng = PlanRandom(plan.params.seed).Fork(6);
  PlaceSand(plan, rng);
  PlaceLamps(plan);
  PlaceTrees(plan, rng);
  PlaceProps(plan, rng);
}

}  // namespace vandrell
