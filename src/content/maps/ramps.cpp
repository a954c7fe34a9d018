#include <algorithm>

#include "content/maps/city_dressing.h"
#include "content/maps/plan_random.h"

namespace vandrell {

namespace {

constexpr float kGravity = 9.81f;    // metres per second squared
constexpr float kRampLength = 7.0f;  // metres along the heading
constexpr float kRampWidth = 4.0f;
constexpr float kRampHeight = 1.75f;    // 14 degrees
constexpr float kRampSpacing = 14.0f;   // metres between neighbouring ramps
constexpr float kEdgeClearance = 5.0f;  // from the inner edge of the pavement to the ramp

Vector3 Heading(float yawDegrees) {
  const float r = yawDegrees * Mathf::Deg2Rad;
  return {Mathf::Sin(r), 0.0f, Mathf::Cos(r)};
}

int RampsFor(BlockUse use) {
  switch (use) {
    case BlockUse::Plaza:
      return 3;
    case BlockUse::Park:
      return 2;
    case BlockUse::Quay:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

Vector3 RampLanding(const Ramp& ramp, const Block& block, float kerbHeight) {
  const Vector3 dir = Heading(ramp.yaw);
  const float slope = Mathf::Atan2(ramp.height, ramp.length);
  const float vx = kRampDesignSpeed * Mathf::Cos(slope);
  const float vy = kRampDesignSpeed * Mathf::Sin(slope);
  const Vector3 lip = ramp.base + dir * ramp.length + Vector3::up * ramp.height;
  // The ground under the flight is gently sloped: two passes settle the landing height.
  float drop = ramp.height;
  Vector3 landing = lip;
  for (int pass = 0; pass < 3; ++pass) {
    const float t =
        (vy + Mathf::Sqrt(vy * vy + 2.0f * kGravity * Mathf::Max(drop, 0.0f))) / kGravity;
    const Vector3 flat = lip + dir * (vx * t);
    landing = OnBlock(block, flat.x, flat.z, kerbHeight);
    drop = lip.y - landing.y;
  }
  return landing;
}

void PlaceRamps(CityPlan& plan) {
  const MapParams& p = plan.params;
  PlanRandom rng = PlanRandom(p.seed).Fork(3);
  std::vector<int> hosts;
  for (int i = 0; i < static_cast<int>(plan.blocks.size()); ++i) {
    if (RampsFor(plan.blocks[i].use) > 0) hosts.push_back(i);
  }
  // Plazas and parks first, the quay takes what is left over.
  std::stable_sort(hosts.begin(), hosts.end(), [&](int a, int b) {
    return RampsFor(plan.blocks[a].use) > RampsFor(plan.blocks[b].use);
  });
  for (int host : hosts) {
    const Block& block = plan.blocks[host];
    const float inset = p.pavementWidth + kEdgeClearance;
    GroundRect inner{block.rect.xMin + inset, block.rect.zMin + inset, block.rect.xMax - inset,
                     block.rect.zMax - inset};
    if (block.use == BlockUse::Quay)
      inner = {block.rect.xMin + 2.0f, block.rect.zMin + 4.0f, block.rect.xMax - 2.0f,
               block.rect.zMax - 4.0f};
    // Jump along the longer side of the free ground, from alternating ends.
    const bool alongX = inner.width() >= inner.depth();
    const float across = alongX ? inner.depth() : inner.width();
    if (across < kRampWidth * 1.5f) continue;
    const int fit = std::max(1, static_cast<int>(across / kRampSpacing));
    const int wanted = std::min(RampsFor(block.use), fit);
    for (int n = 0; n < wanted && static_cast<int>(plan.ramps.size()) < p.ramps; ++n) {
      const bool reverse = (n + rng.Range(0, 2)) % 2 == 1;
      const float lateral = (n + 0.5f) / wanted;
      Ramp ramp;
      ramp.length = kRampLength;
      ramp.width = kRampWidth;
      ramp.height = kRampHeight;
      // On a park or plaza the foot stands the whole run-up in from the kerb, so the bike comes
      // up to speed on the block's own open ground, clear of the traffic and the far pavement.
      const GroundRect& r = block.rect;
      const bool ownRunUp = block.use != BlockUse::Quay;
      float x, z;
      if (alongX) {
        x = reverse ? (ownRunUp ? r.xMax - kRampRunUp : inner.xMax)
                    : (ownRunUp ? r.xMin + kRampRunUp : inner.xMin);
        z = Mathf::Lerp(inner.zMin, inner.zMax, lateral);
        ramp.yaw = reverse ? 270.0f : 90.0f;
      } else {
        x = Mathf::Lerp(inner.xMin, inner.xMax, lateral);
        z = reverse ? (ownRunUp ? r.zMax - kRampRunUp : inner.zMax)
                    : (ownRunUp ? r.zMin + kRampRunUp : inner.zMin);
        ramp.yaw = reverse ? 180.0f : 0.0f;
      }
      ramp.base = OnBlock(block, x, z, p.kerbHeight);
      ramp.landing = RampLanding(ramp, block, p.kerbHeight);
      const Vector3 beyond = RampRideOutEnd(ramp);
      if (!inner.Contains(beyond.x, beyond.z) && block.use != BlockUse::Quay) continue;
      if (block.use == BlockUse::Quay && !block.rect.Contains(beyond.x, beyond.z)) continue;
      ramp.block = host;
      ramp.district = block.district;
      plan.ramps.push_back(ramp);
    }
  }
}

}  // namespace vandrell
