#include "content/maps/lane_check.h"

#include <gtest/gtest.h>

namespace vandrell {
namespace {

Lane MakeLane(int road, Vector3 from, Vector3 to, std::vector<JointLaneData> joints) {
  Lane lane;
  lane.RoadID = road;
  lane.Bezier.StartPoint = from;
  lane.Bezier.EndPoint = to;
  lane.Bezier.UpdateCachedPoints();
  lane.Bezier.BakeDirections();
  lane.Bezier.GetLength(10);
  lane.JointLanes = std::move(joints);
  lane.JointLaneCount = static_cast<int>(lane.JointLanes.size());
  return lane;
}

// A loop of four straight roads around a square, each 100 m, joined end to start.
MapTrafficData Square() {
  MapTrafficData t;
  const Vector3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  for (int r = 0; r < 4; ++r) {
    Road road;
    road.Lanes.push_back(MakeLane(r, corners[r], corners[(r + 1) % 4], {{(r + 1) % 4, 0}}));
    road.LaneCount = 1;
    t.RoadData.push_back(road);
  }
  t.RoadCount = 4;
  return t;
}

TEST(LaneCheck, ACleanLoopPassesAndCountsCarsAwayFromTheSpawn) {
  const LaneCheckReport far = CheckLaneNetwork(Square(), {1000, 0, 1000});
  EXPECT_TRUE(far.clean());
  EXPECT_EQ(far.carCapacity, 4 * 6);  // floor(100 / 15) per lane
  // Spawning at a corner rules out the two lanes that start there or end next to it.
  EXPECT_LT(CheckLaneNetwork(Square(), {0, 0, 0}).carCapacity, far.carCapacity);
}

TEST(LaneCheck, FindsEachKindOfFault) {
  MapTrafficData t = Square();
  t.RoadData[0].Lanes[0].Bezier.CachedDir[3] = Quaternion::Euler(0, 5, 0);  // 5 degrees off
  t.RoadData[1].Lanes[0].Bezier.CachedLength = 90.0f;
  t.RoadData[2].Lanes[0].JointLanes.clear();  // a dead end; nothing gets back from it
  t.RoadData[2].Lanes[0].JointLaneCount = 0;
  t.RoadData[3].Lanes[0].Bezier.EndPoint = {0, 0, 1};  // ends a metre short of road 0
  t.RoadData[3].Lanes[0].Bezier.UpdateCachedPoints();
  const LaneCheckReport r = CheckLaneNetwork(t, {1000, 0, 1000});
  EXPECT_EQ(r.directionErrors, 1);
  EXPECT_GE(r.lengthErrors, 1);
  EXPECT_EQ(r.deadEnds, 1);
  EXPECT_EQ(r.brokenJoints, 1);
  EXPECT_FALSE(r.stronglyConnected());
  EXPECT_FALSE(r.clean());
}

TEST(LaneCheck, CrossingJunctionLanesNeedOneThatWaits) {
  MapTrafficData t = Square();
  Road junction;
  junction.IntersectionID = 0;
  junction.Lanes.push_back(MakeLane(4, {40, 0, 50}, {60, 0, 50}, {{0, 0}}));
  junction.Lanes.push_back(MakeLane(4, {50, 0, 40}, {50, 0, 60}, {{0, 0}}));
  junction.LaneCount = 2;
  t.RoadData.push_back(junction);
  t.RoadCount = 5;
  t.RoadData[0].Lanes[0].JointLanes.push_back({4, 0});  // reach them, so only the flags differ
  t.RoadData[0].Lanes[0].JointLanes.push_back({4, 1});
  t.RoadData[0].Lanes[0].JointLaneCount = 3;
  EXPECT_EQ(CheckLaneNetwork(t, {1000, 0, 1000}).unguardedCrossings, 1);
  t.RoadData[4].Lanes[1].WaitForClearIntersection = true;
  t.RoadData[4].Lanes[0].DontWaitForThisLane = true;  // the waiting lane ignores it: still open
  EXPECT_EQ(CheckLaneNetwork(t, {1000, 0, 1000}).unguardedCrossings, 1);
  t.RoadData[4].Lanes[0].DontWaitForThisLane = false;
  EXPECT_EQ(CheckLaneNetwork(t, {1000, 0, 1000}).unguardedCrossings, 0);
}

}  // namespace
}  // namespace vandrell
