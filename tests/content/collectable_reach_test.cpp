#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/maps/city_dressing.h"
#include "support/city_test_maps.h"

namespace vandrell {
namespace {

constexpr float kBikeHalfWidth = 0.5f;  // metres, handlebars included
// How far off its lane a pickup may stand: a rider turns off the kerb lane, climbs the kerb and
// takes it without a search across a park.
constexpr float kPickupReach = 15.0f;

// What a bike cannot ride through, on the ground plan: posts and trunks as circles, buildings,
// walls and water as rectangles.
struct Obstacles {
  struct Circle {
    Vector2 centre;
    float radius;
    std::string what;
  };
  struct Rect {
    GroundRect rect;
    std::string what;
  };
  std::vector<Circle> circles;
  std::vector<Rect> rects;

  // The first thing within halfWidth of the segment, or empty when the way is clear.
  std::string OnSegment(Vector2 a, Vector2 b, float halfWidth) const {
    for (const Circle& c : circles) {
      if (DistanceToSegment(c.centre, a, b) < c.radius + halfWidth) return c.what;
    }
    const float length = Vector2::Distance(a, b);
    const int steps = static_cast<int>(length / 0.25f) + 1;
    for (const Rect& r : rects) {
      const GroundRect grown{r.rect.xMin - halfWidth, r.rect.zMin - halfWidth,
                             r.rect.xMax + halfWidth, r.rect.zMax + halfWidth};
      for (int i = 0; i <= steps; ++i) {
        const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / steps);
        if (grown.Contains(p.x, p.y)) return r.what;
      }
    }
    return {};
  }

  static float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = Mathf::Clamp01(Vector2::Dot(p - a, ab) / Mathf::Max(ab.sqrMagnitude(), 1e-6f));
    return Vector2::Distance(p, a + ab * t);
  }
};

Vector2 Flat(Vector3 v) {
  return {v.x, v.z};
}

Obstacles SolidThings(const CityPlan& plan) {
  Obstacles o;
  for (const Building& b : plan.buildings) o.rects.push_back({b.footprint, "a building"});
  for (const GroundRect& w : plan.walls) o.rects.push_back({w, "an edge wall"});
  for (const WaterArea& w : plan.water) o.rects.push_back({w.rect, "water"});
  for (const Tree& t : plan.trees) o.circles.push_back({Flat(t.position), 0.6f, "a tree"});
  for (const Lamp& l : plan.lamps) o.circles.push_back({Flat(l.position), 0.3f, "a lamp"});
  for (const Prop& p : plan.props) {
    const float radius = p.kind == PropKind::Barrier ? 1.2f : p.kind == PropKind::Bin ? 0.5f : 0.4f;
    o.circles.push_back({Flat(p.position), radius, "a prop"});
  }
  return o;
}

std::string Where(Vector3 p) {
  return std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.z));
}

class CityReach : public ::testing::TestWithParam<int> {};

// Every badge and donut lies a short, clear ride off some lane, as kerb spots do.
TEST_P(CityReach, PickupsLieAClearRideOffALane) {
  const CityPlan& plan = test::ShippedCity(GetParam());
  const Obstacles solid = SolidThings(plan);
  std::vector<Vector2> lanePoints;
  for (const Road& road : plan.traffic.RoadData) {
    for (const Lane& lane : road.Lanes) {
      for (int i = 0; i <= 32; ++i)
        lanePoints.push_back(Flat(lane.Bezier.GetPosition(i / 32.0f, true)));
    }
  }
  for (const CollectableSpot& c : plan.collectables) {
    if (c.type == CollectableType::StuntJump) continue;
    const Vector2 goal = Flat(c.position);
    float nearest = 1e9f;
    std::string blocked = "no lane near";
    bool reached = false;
    for (Vector2 p : lanePoints) {
      const float d = Vector2::Distance(p, goal);
      nearest = Mathf::Min(nearest, d);
      if (d > kPickupReach || reached) continue;
      const std::string in = solid.OnSegment(p, goal, kBikeHalfWidth);
      if (in.empty())
        reached = true;
      else
        blocked = in;
    }
    EXPECT_TRUE(reached) << "pickup at " << Where(c.position) << ": nearest lane " << nearest
                         << " m, the way blocked by " << blocked;
  }
}

// Every ramp has its whole run-up on the open ground of its block, and its flight, landing and
// ride-out clear of anything solid, loose or wet.
TEST_P(CityReach, RampsHaveAClearRunUpAndLanding) {
  const CityPlan& plan = test::ShippedCity(GetParam());
  Obstacles solid = SolidThings(plan);
  for (const SandPatch& s : plan.sand) solid.rects.push_back({s.rect, "sand"});
  ASSERT_FALSE(plan.ramps.empty());
  for (size_t i = 0; i < plan.ramps.size(); ++i) {
    const Ramp& r = plan.ramps[i];
    const Block& block = plan.blocks[r.block];
    const Vector3 start = RampRunUpStart(r), end = RampRideOutEnd(r);
    Obstacles others = solid;
    for (size_t j = 0; j < plan.ramps.size(); ++j) {
      if (j == i) continue;
      const Ramp& o = plan.ramps[j];
      const Vector3 middle =
          Vector3::Lerp(o.base, RampRunUpStart(o), -0.5f * o.length / kRampRunUp);
      others.circles.push_back({Flat(middle), o.length * 0.5f, "another ramp"});
    }
    const std::string in =
        others.OnSegment(Flat(start), Flat(end), r.width * 0.5f + kBikeHalfWidth);
    EXPECT_TRUE(in.empty()) << "ramp at " << Where(r.base) << ": " << in << " on its way";
    EXPECT_TRUE(block.rect.Contains(end.x, end.z))
        << "ramp at " << Where(r.base) << " rides out off its block";
    if (block.use != BlockUse::Quay) {
      // A run-up that starts on the road crosses traffic and the far pavement's posts.
      const GroundRect edge{block.rect.xMin - 0.5f, block.rect.zMin - 0.5f, block.rect.xMax + 0.5f,
                            block.rect.zMax + 0.5f};
      EXPECT_TRUE(edge.Contains(start.x, start.z))
          << "ramp at " << Where(r.base) << " has its run-up start off its block";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, CityReach, ::testing::Values(0, 1));

}  // namespace
}  // namespace vandrell
