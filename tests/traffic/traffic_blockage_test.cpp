#include "traffic_fixture.h"

namespace vandrell {
namespace {

using test::MapOf;
using test::RoadOf;
using test::StraightLane;

// Road 0: one 150 m lane north, joined to road 1's 150 m lane. Road 2: a crossing whose lane 0
// waits for a clear crossing, lane 1 never holds others up, lane 2 is ordinary.
class BlockageTest : public test::TrafficTest {
 protected:
  void SetUp() override {
    Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 150}, 0, {{1, 0}})}),
                  RoadOf({StraightLane({0, 0, 150}, {0, 0, 300}, 1)}),
                  RoadOf({StraightLane({500, 0, 0}, {500, 0, 20}, 2),
                          StraightLane({510, 0, 0}, {510, 0, 20}, 2),
                          StraightLane({520, 0, 0}, {520, 0, 20}, 2)},
                         0)})});
    Lane& crossing0 = LaneAt(2, 0);
    crossing0.WaitForClearIntersection = true;
    LaneAt(2, 1).DontWaitForThisLane = true;
    PlacePlayer({5000, 0, 5000});
  }
};

TEST_F(BlockageTest, CarsAheadWithinTheSpacingBlock) {
  struct Case {
    float other;
    BlockageType expected;
  };
  for (Case c : {Case{0.59f, BlockageType::AI}, Case{0.61f, BlockageType::None},
                 Case{0.5f, BlockageType::None}}) {
    SCOPED_TRACE(c.other);
    traffic->DespawnAllTraffic();
    PlaceCar(0, 0, c.other);
    EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.5f, 1, 1.0f), c.expected);
  }
  // A car held up by the player passes that on to the queue behind it.
  LaneAt(0, 0).ActiveAIVehicles.back().VehicleProgress = 0.55f;
  LaneAt(0, 0).ActiveAIVehicles.back().LastBlockageReason = BlockageType::Player;
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.5f, 1, 1.0f), BlockageType::Player);
  // A rammed car is no longer in the queue.
  CarOf(LaneAt(0, 0).ActiveAIVehicles.back()).IsOnRoad = false;
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.5f, 1, 1.0f), BlockageType::None);
}

TEST_F(BlockageTest, NearTheEndTheFollowingLaneCountsOnOrOffItsLane) {
  AIVehicleLaneData& ahead = PlaceCar(1, 0, 0.04f);
  CarOf(ahead).IsOnRoad = false;
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.95f, 0, 1.0f), BlockageType::AI);
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.95f, 1, 1.0f), BlockageType::AI);
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.95f, 2, 1.0f), BlockageType::None);
  LaneAt(1, 0).ActiveAIVehicles.back().VehicleProgress = 0.06f;
  EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.95f, 1, 1.0f), BlockageType::None);
}

TEST_F(BlockageTest, ThePlayerBoxSpansTheLaneWidthAheadOfNearCars) {
  // The asking car sits at 0.5 (75 m); the box reaches 15 m ahead, 2 m either side.
  struct Case {
    Vector3 player;
    int mode;
    BlockageType expected;
  };
  const Case cases[] = {
      {{1.5f, 0, 85}, 0, BlockageType::Player}, {{2.5f, 0, 85}, 0, BlockageType::None},
      {{1.5f, 0, 85}, 1, BlockageType::None},   {{0, 0, 95}, 0, BlockageType::None},
      {{0, 0, 70}, 0, BlockageType::None},      {{0, 0, 75.15f}, 0, BlockageType::Player},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player.x << "," << c.player.z << " mode " << c.mode);
    traffic->CachedPlayerPosition = c.player;
    EXPECT_EQ(traffic->IsVehicleInProgress(LaneAt(0, 0), 0.5f - 0.001f, c.mode, 1.0f), c.expected);
  }
}

TEST_F(BlockageTest, CrossingsLetWaitingLanesIntoEmptyCrossingsOnly) {
  const AIVehicleLaneData joining(0, 1.0f, 1.0f);
  auto canJoin = [&](int lane) {
    return traffic->CanJoinLane(LaneAt(2, lane), joining, 0.1f, true);
  };
  EXPECT_TRUE(canJoin(0));
  EXPECT_TRUE(canJoin(2));
  // A car on the free lane does not hold the waiting lane; one on the ordinary lane does.
  LaneAt(2, 1).TotalActiveAIVehicles = 1;
  EXPECT_TRUE(canJoin(0));
  LaneAt(2, 2).TotalActiveAIVehicles = 1;
  EXPECT_FALSE(canJoin(0));
  EXPECT_TRUE(canJoin(2));  // unmarked lanes may share a busy crossing...
  LaneAt(2, 0).TotalActiveAIVehicles = 1;
  EXPECT_FALSE(canJoin(2));  // ...but give way to a car on a waiting lane
  EXPECT_TRUE(canJoin(1));
  traffic->CloseIntersection(0);
  EXPECT_FALSE(canJoin(1));
  traffic->ResetAllClosedRoads();
  EXPECT_TRUE(canJoin(1));

  // A normal road: the first stretch of the new lane must be clear of cars and the player.
  EXPECT_TRUE(traffic->CanJoinLane(LaneAt(1, 0), joining, 0.1f, true));
  traffic->CachedPlayerPosition = {0, 0, 155};
  EXPECT_FALSE(traffic->CanJoinLane(LaneAt(1, 0), joining, 0.1f, true));
}

}  // namespace
}  // namespace vandrell
