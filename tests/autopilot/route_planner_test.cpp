// Route planning over a small lane network, and the wedge watch's escalation.
#include "autopilot/route_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/wedge_watch.h"
#include "traffic/traffic_records.h"

namespace vandrell {
namespace {

// A one-way square block, 100 m a side, driven anticlockwise seen from above: (0,0) -> (100,0)
// -> (100,100) -> (0,100) -> back, each side its own road joined to the next.
MapTrafficData SquareBlock() {
  const Vector3 corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  MapTrafficData map;
  for (int side = 0; side < 4; ++side) {
    Road& road = map.RoadData.emplace_back();
    Lane& lane = road.Lanes.emplace_back();
    lane.Bezier.StartPoint = corners[side];
    lane.Bezier.EndPoint = corners[(side + 1) % 4];
    lane.Bezier.UpdateCachedPoints();
    lane.RoadID = side;
    lane.JointLanes = {{(side + 1) % 4, 0}};
    lane.JointLaneCount = 1;
    road.LaneCount = 1;
  }
  map.RoadCount = 4;
  return map;
}

struct PlanCase {
  const char* name;
  Vector3 from, heading, goal;
  bool found;
  float minMetres, maxMetres;  // of the route, when found
  const char* whyStarts;       // when not
};

TEST(RoutePlanner, FindsTheWayRoundTheBlockOrSaysWhyNot) {
  RoutePlanner planner;
  planner.Build(SquareBlock());
  const PlanCase cases[] = {
      {"a pickup on the kerb of the second side",
       {5, 0, 0},
       {1, 0, 0},
       {104, 0, 50},
       true,
       140,
       170,
       ""},
      {"a goal just behind on a one-way street: all the way round",
       {50, 0, 0},
       {1, 0, 0},
       {40, 0, -3},
       true,
       380,
       420,
       ""},
      {"from a park off every lane: first onto the nearest lane",
       {50, 0, -80},
       {1, 0, 0},
       {100, 0, 50},
       true,
       120,
       260,
       ""},
      {"a goal far from every lane",
       {5, 0, 0},
       {1, 0, 0},
       {50, 0, 50},
       false,
       0,
       0,
       "no lane within"},
  };
  for (const PlanCase& c : cases) {
    const Route route = planner.Plan(c.from, c.heading, c.goal, 30);
    EXPECT_EQ(route.found(), c.found) << c.name << ": " << route.whyNot;
    if (!c.found) {
      EXPECT_EQ(route.whyNot.rfind(c.whyStarts, 0), 0u) << c.name << ": " << route.whyNot;
      continue;
    }
    ASSERT_FALSE(route.points.empty()) << c.name;
    EXPECT_LT(Vector3::Distance(route.points.back().position, c.goal), 0.01f)
        << c.name << ": it ends on the goal";
    EXPECT_GE(route.metres, c.minMetres) << c.name;
    EXPECT_LE(route.metres, c.maxMetres) << c.name;
    for (size_t i = 2; i + 1 < route.points.size(); ++i)
      EXPECT_LT(Vector3::Distance(route.points[i - 1].position, route.points[i].position), 30.0f)
          << c.name << ": the route keeps to the lanes, point " << i;
  }
}

// A two-way street 100 m long, its ends joined as a turning loop would: eastbound along z = 0,
// westbound back along z = 4.
MapTrafficData TwoWayStreet() {
  MapTrafficData map;
  const Vector3 ends[2][2] = {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 4}, {0, 0, 4}}};
  for (int r = 0; r < 2; ++r) {
    Road& road = map.RoadData.emplace_back();
    Lane& lane = road.Lanes.emplace_back();
    lane.Bezier.StartPoint = ends[r][0];
    lane.Bezier.EndPoint = ends[r][1];
    lane.Bezier.UpdateCachedPoints();
    lane.RoadID = r;
    lane.JointLanes = {{1 - r, 0}};
    lane.JointLaneCount = 1;
    road.LaneCount = 1;
  }
  map.RoadCount = 2;
  return map;
}

// A goal behind the bike: on to the street's end and back, not a U-turn between the kerbs, and
// not by a lane point behind it that only a path through a building reaches.
TEST(RoutePlanner, TurnsRoundAtTheEndRatherThanOnTheStreet) {
  RoutePlanner planner;
  planner.Build(TwoWayStreet());
  const Vector3 from{60, 0, 0}, east{1, 0, 0}, goal{35, 0, 7};
  for (bool walled : {false, true}) {
    // The wall: nothing behind the bike is reached straight from where it stands.
    const RoutePlanner::ClearPath clear = [&](Vector3 a, Vector3 b) {
      return !walled || Vector3::Distance(a, from) > 0.1f || b.x > from.x;
    };
    const Route route = planner.Plan(from, east, goal, 10, clear);
    ASSERT_TRUE(route.found()) << route.whyNot;
    ASSERT_GE(route.points.size(), 3u);
    EXPECT_GT(route.points[1].position.x, from.x) << "joins ahead, walled " << walled;
    bool reachedTheEnd = false;
    for (const RoutePoint& p : route.points) reachedTheEnd = reachedTheEnd || p.position.x > 99;
    EXPECT_TRUE(reachedTheEnd) << "walled " << walled;
  }
}

TEST(RoutePlanner, AGoalWalledOffFromItsLanesIsRefused) {
  RoutePlanner planner;
  planner.Build(SquareBlock());
  const Route route =
      planner.Plan({5, 0, 0}, {1, 0, 0}, {104, 0, 50}, 30, [](Vector3, Vector3) { return false; });
  EXPECT_FALSE(route.found());
  EXPECT_EQ(route.whyNot.rfind("walled off", 0), 0u) << route.whyNot;
}

TEST(WedgeWatch, BacksOutTwiceThenFlipsAndStartsAfreshOnProgress) {
  using Action = WedgeWatch::Action;
  WedgeWatch watch;
  const Vector3 wall(10, 0, 10);
  watch.Reset(wall);
  // The actions in the order they change, over some seconds at one place.
  auto changes = [&](float seconds, Vector3 at, bool wants, bool offered = false) {
    std::vector<Action> seen;
    for (float t = 0; t < seconds; t += 0.1f) {
      const Action a = watch.Update(at, wants, offered, 0.1f);
      if (seen.empty() || seen.back() != a) seen.push_back(a);
    }
    return seen;
  };
  using List = std::vector<Action>;
  EXPECT_EQ(changes(3, wall, false), List{Action::Ride}) << "no throttle, no wedge";
  EXPECT_EQ(changes(16, wall, true),
            (List{Action::Ride, Action::Reverse, Action::Ride, Action::Reverse, Action::Ride,
                  Action::Flip, Action::Ride, Action::Reverse}))
      << "two back-outs, then the flip, and again";
  // Getting somewhere clears the count.
  watch.Reset(wall);
  changes(2.8f, wall, true);
  EXPECT_EQ(changes(1.0f, wall + Vector3(5, 0, 0), true), List{Action::Ride});
  // The game's own flip offer is taken after a second: it puts the bike on the nearest free lane.
  watch.Reset(wall);
  EXPECT_EQ(changes(0.8f, wall, false, true), List{Action::Ride});
  EXPECT_EQ(changes(0.4f, wall, false, true), (List{Action::Ride, Action::Flip, Action::Ride}));
}

}  // namespace
}  // namespace vandrell
