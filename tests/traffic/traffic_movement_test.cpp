#include <algorithm>
#include <cstring>
#include <string>

#include "support/city_test_maps.h"
#include "support/stand_ins.h"
#include "traffic_fixture.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using test::MapOf;
using test::RoadOf;
using test::StraightLane;

constexpr float kFrame = 0.02f;  // seconds
constexpr Vector3 kFarAway(5000, 0, 5000);

class MovementTest : public test::TrafficTest {
 protected:
  void Drive(int frames, int road = 0) {
    for (int i = 0; i < frames; ++i) traffic->UpdateAIMovement(road, kFrame);
  }
};

TEST_F(MovementTest, FullSpeedCoversFifteenMetresASecondAndStopsAtADeadEnd) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 30}, 0)})})});
  PlacePlayer(kFarAway);
  AIVehicleLaneData& car = PlaceCar(0, 0, 0.0f);
  Drive(99);
  EXPECT_LT(car.VehicleProgress, 1.0f);
  Drive(2);
  EXPECT_EQ(car.VehicleProgress, 1.0f);
  EXPECT_EQ(car.VehicleSpeed, 0.0f);
  EXPECT_GT(car.TimeUntilNextProgressCheck, 9.0f);  // a dead end is checked again after 10 s
}

TEST_F(MovementTest, AQueueKeepsItsDistanceAndStopsAtExactlyZero) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 150}, 0)})})});
  PlacePlayer(kFarAway);
  AIVehicleLaneData& front = PlaceCar(0, 0, 1.0f, 0.0f);
  const int frontId = front.VehicleID;
  PlaceCar(0, 0, 0.5f);
  Drive(600);
  const Lane& lane = LaneAt(0, 0);
  ASSERT_EQ(lane.ActiveAIVehicles.size(), 2u);
  const AIVehicleLaneData& back = lane.ActiveAIVehicles[0].VehicleID == frontId
                                      ? lane.ActiveAIVehicles[1]
                                      : lane.ActiveAIVehicles[0];
  EXPECT_EQ(back.VehicleSpeed, 0.0f);
  EXPECT_EQ(back.LastBlockageReason, BlockageType::AI);
  const float gap = (1.0f - back.VehicleProgress) * 150.0f;  // metres
  EXPECT_GT(gap, 5.0f);
  EXPECT_LE(gap, 15.0f);
}

TEST_F(MovementTest, NearCarsHonkAtThePlayerAtMostEverySecondFarCarsNever) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 300}, 0)})})});
  PlacePlayer(kFarAway);
  AIVehicleLaneData& near = PlaceCar(0, 0, 0.5f);  // 150 m
  const int nearId = near.VehicleID;
  PlaceCar(0, 0, 0.46f);                        // queued 12 m behind it
  traffic->CachedPlayerPosition = {0, 0, 160};  // 10 m ahead of the first car
  int honks[2] = {0, 0};
  float lastTimer[2] = {0, 0};
  for (int frame = 0; frame < 500; ++frame) {
    Drive(1);
    for (const AIVehicleLaneData& record : LaneAt(0, 0).ActiveAIVehicles) {
      const int who = record.VehicleID == nearId ? 0 : 1;
      if (record.TimeUntilHornCanBeUsedAgain > lastTimer[who] + kFrame) {
        EXPECT_GE(record.TimeUntilHornCanBeUsedAgain, 1.0f);
        ++honks[who];
      }
      lastTimer[who] = record.TimeUntilHornCanBeUsedAgain;
    }
  }
  // 10 s: at least two honks, never more than one a second.
  EXPECT_GE(honks[0], 2);
  EXPECT_LE(honks[0], 11);
  EXPECT_GE(honks[1], 2);  // the car behind is held up by the player too
  EXPECT_TRUE(CarOf(LaneAt(0, 0).ActiveAIVehicles[0]).HornAudio->isPlaying() ||
              CarOf(LaneAt(0, 0).ActiveAIVehicles[1]).HornAudio->isPlaying() || honks[0] > 0);

  // 180 m away both cars are in the far detail level and keep quiet.
  traffic->CachedPlayerPosition = {0, 0, 340};
  for (AIVehicleLaneData& record : LaneAt(0, 0).ActiveAIVehicles)
    record.TimeUntilNextDistanceCheck = 0;
  Drive(1);
  for (const AIVehicleLaneData& record : LaneAt(0, 0).ActiveAIVehicles)
    EXPECT_GE(record.CalculationMode, 2);
  const float before = LaneAt(0, 0).ActiveAIVehicles[0].TimeUntilHornCanBeUsedAgain;
  Drive(200);
  EXPECT_LE(LaneAt(0, 0).ActiveAIVehicles[0].TimeUntilHornCanBeUsedAgain, before);
}

TEST_F(MovementTest, AtTheEndCarsTurnIntoAFreeJointLaneOnlyWhenAllAreFree) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 30}, 0, {{1, 0}, {1, 1}})}),
                RoadOf({StraightLane({0, 0, 30}, {30, 0, 30}, 1),
                        StraightLane({0, 0, 30}, {-30, 0, 60}, 1)})})});
  PlacePlayer(kFarAway);
  PlaceCar(1, 1, 0.05f, 0.0f);
  AIVehicleLaneData& car = PlaceCar(0, 0, 0.9f);
  const int carId = car.VehicleID;
  Drive(20);
  ASSERT_EQ(LaneAt(0, 0).ActiveAIVehicles.size(), 1u);
  EXPECT_EQ(LaneAt(0, 0).ActiveAIVehicles[0].VehicleProgress, 1.0f);
  EXPECT_EQ(LaneAt(0, 0).ActiveAIVehicles[0].VehicleSpeed, 0.0f);  // one joint lane is taken

  // Clear the taken joint lane: the car turns into one of them and drives on.
  LaneAt(1, 1).ActiveAIVehicles.clear();
  LaneAt(1, 1).TotalActiveAIVehicles = 0;
  Drive(5);
  Drive(30, 1);
  EXPECT_TRUE(LaneAt(0, 0).ActiveAIVehicles.empty());
  EXPECT_EQ(LaneAt(0, 0).TotalActiveAIVehicles, 0);
  int found = 0;
  for (int l = 0; l < 2; ++l) {
    for (const AIVehicleLaneData& record : LaneAt(1, l).ActiveAIVehicles) {
      if (record.VehicleID != carId) continue;
      ++found;
      EXPECT_GT(record.VehicleProgress, 0.0f);
      EXPECT_EQ(LaneAt(1, l).TotalActiveAIVehicles, 1);
    }
  }
  EXPECT_EQ(found, 1);
}

TEST_F(MovementTest, NearCarsFollowTheLaneOnTheRoadSurface) {
  Build({MapOf({RoadOf({StraightLane({0, 2.5f, 0}, {0, 2.5f, 300}, 0)})})});
  GameObject& road = engine.scene().CreateObject("Road");
  road.SetLayer(Layers::NameToLayer("Road"));
  road.transform().SetPosition({0, 1.5f, 150});
  road.AddComponent<BoxCollider>(Vector3(20, 1, 400));  // its top is at 2 m
  PlacePlayer(kFarAway);
  AIVehicleLaneData& record = PlaceCar(0, 0, 0.4f);
  const int id = record.VehicleID;
  PlacePlayer({3, 2, 150});
  engine.RunFrames(110, kFrame);  // not a whole number of wheel turns
  const AIVehicleLaneData& now = LaneAt(0, 0).ActiveAIVehicles[0];
  EXPECT_EQ(now.CalculationMode, 0);
  const Transform& car = traffic->CarObjects[size_t(id)].VehicleObj->transform();
  const Vector3 lanePoint = LaneAt(0, 0).Bezier.GetPosition(now.VehicleProgress, true);
  EXPECT_NEAR(car.position().y, 2.0f, 0.05f);
  EXPECT_NEAR(car.position().x, 0.0f, 0.01f);
  EXPECT_NEAR(car.position().z, lanePoint.z, 2.0f);  // the physics step trails the target a little
  EXPECT_NEAR(Vector3::Dot(car.forward(), Vector3::forward), 1.0f, 1e-3f);
  EXPECT_NEAR(Vector3::Dot(car.up(), Vector3::up), 1.0f, 1e-3f);
  const Ref<Transform>& wheel = traffic->CarObjects[size_t(id)].Wheels[0];
  EXPECT_GT(Quaternion::Angle(wheel->localRotation(), Quaternion::identity),
            1.0f);  // the wheels turn
}

TEST_F(MovementTest, AForcedAlignmentSnapsHeightAndHeadingAtOnce) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {300, 0, 0}, 0)})})});  // heading east
  GameObject& road = engine.scene().CreateObject("Road");
  road.SetLayer(Layers::NameToLayer("Road"));
  road.transform().SetPosition({150, -0.7f, 0});
  road.AddComponent<BoxCollider>(Vector3(400, 1, 20));  // its top is at -0.2 m
  engine.RunFrames(1, kFrame);
  PlacePlayer(kFarAway);
  AIVehicleLaneData& record = PlaceCar(0, 0, 0.5f);
  record.CalculationMode = 1;
  CarData& car = CarOf(record);
  car.VehicleObj->transform().SetRotation(Quaternion::Euler(0, 200, 0));
  traffic->AlignToRoad(car, LaneAt(0, 0), record, {150, 0, 0}, 1.0f, true);
  EXPECT_NEAR(car.LastTargetPosition.y, -0.2f, 1e-4f);
  EXPECT_NEAR(car.LastYPoint, -0.2f, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(car.VehicleObj->transform().forward(), Vector3::right), 1.0f, 1e-4f);
  EXPECT_EQ(car.TimeSinceLastValidRaycast, 0.0f);
}

TEST_F(MovementTest, TheRayBudgetHoldsBackTheThirdFarCar) {
  Build({MapOf(
      {RoadOf({StraightLane({0, 0, 0}, {0, 0, 300}, 0), StraightLane({10, 0, 0}, {10, 0, 300}, 0),
               StraightLane({20, 0, 0}, {20, 0, 300}, 0)})})});
  PlacePlayer(kFarAway);
  for (int l = 0; l < 3; ++l) PlaceCar(0, l, 0.5f);
  traffic->CachedPlayerPosition = {10, 0, 50};  // about 100 m: detail level 1
  traffic->MaxRaycastsPerFrame = 2;
  for (int l = 0; l < 3; ++l) {
    AIVehicleLaneData& record = LaneAt(0, l).ActiveAIVehicles[0];
    record.CalculationMode = 1;
    record.TimeUntilNextDistanceCheck = 5;
    CarOf(record).TimeSinceLastValidRaycast = 5 * kFrame;  // due, but not more than six frames dry
  }
  traffic->RaycastsThisFrame = 0;
  traffic->UpdateAIMovement(0, kFrame);
  EXPECT_EQ(traffic->RaycastsThisFrame, 2);
  CarOf(LaneAt(0, 2).ActiveAIVehicles[0]).TimeSinceLastValidRaycast = 7 * kFrame;
  traffic->RaycastsThisFrame = 0;
  for (int l = 0; l < 2; ++l)
    CarOf(LaneAt(0, l).ActiveAIVehicles[0]).TimeSinceLastValidRaycast = 5 * kFrame;
  traffic->UpdateAIMovement(0, kFrame);
  EXPECT_EQ(traffic->RaycastsThisFrame, 3);
}

TEST_F(MovementTest, NothingMovesOutsideTheRideOrWithoutAPlayer) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 300}, 0)})})});
  auto& screens = engine.scene().CreateObject("Screens").AddComponent<test::IngameScreen>();
  screens.ingame = false;
  PlacePlayer(kFarAway);
  PlaceCar(0, 0, 0.2f);
  const AIVehicleLaneData& record = LaneAt(0, 0).ActiveAIVehicles[0];
  PlacePlayer({0, 0, 60});  // close enough for the nearest detail level
  engine.RunFrames(50, kFrame);
  EXPECT_EQ(record.VehicleProgress, 0.2f);
  EXPECT_EQ(record.CalculationMode, 3);

  screens.ingame = true;
  traffic->SetActiveVehicle(nullptr);
  engine.RunFrames(50, kFrame);
  EXPECT_EQ(record.VehicleProgress, 0.2f);

  traffic->SetActiveVehicle(player);
  engine.RunFrames(5, kFrame);
  EXPECT_GT(record.VehicleProgress, 0.2f);
  EXPECT_EQ(record.CalculationMode, 0);
}

TEST_F(MovementTest, FarCarsAreParkedOutOfEverySystemWhileTheirHazardLightsBlinkOn) {
  Build({MapOf({RoadOf({StraightLane({0, 0, 0}, {0, 0, 300}, 0)})})});
  PlacePlayer(kFarAway);
  PlaceCar(0, 0, 0.5f, 0.0f);
  CarData& car = CarOf(LaneAt(0, 0).ActiveAIVehicles[0]);
  engine.RunFrames(2, kFrame);
  ASSERT_EQ(LaneAt(0, 0).ActiveAIVehicles[0].CalculationMode, 3);
  EXPECT_TRUE(car.VehicleObj->parkedInHierarchy());
  EXPECT_TRUE(car.VehicleObj->activeInHierarchy());

  AICarHandler& handler = *car.CarHandler;
  handler.SetHazardLights(true);
  std::vector<bool> lit;
  for (int i = 0; i < 60; ++i) {  // 1.2 s: the 0.5 s blink flips at least twice
    engine.RunFrames(1, kFrame);
    lit.push_back(handler.HazardLights_Enabled->localPosition() == handler.HLOrigPos);
  }
  EXPECT_GE(std::count(lit.begin(), lit.end(), true), 5);
  EXPECT_GE(std::count(lit.begin(), lit.end(), false), 5);

  handler.SetHazardLights(false);
  PlacePlayer({0, 0, 160});
  engine.RunFrames(40, kFrame);
  EXPECT_LE(LaneAt(0, 0).ActiveAIVehicles[0].CalculationMode, 1);
  EXPECT_FALSE(car.VehicleObj->parkedInHierarchy());
  RaycastHit hit;  // back among the physics bodies, on its lane
  const Vector3 at = car.VehicleObj->transform().position();
  EXPECT_TRUE(Physics::Raycast(at + Vector3::up * 10, Vector3::down, hit, 20));
}

// Same seed, same ride: the whole traffic state after many frames hashes the same.
uint64_t RideHash() {
  ApplyLayerTable();
  Random::InitState(5);
  Engine engine;
  PhysicsWorld::Install(engine);
  std::vector<CityPlan> cities(1);
  cities[0].traffic = test::ShippedCity(0).traffic;
  TrafficLaneManager& traffic = BuildTrafficManager(engine.scene(), cities);
  Transform& rider = engine.scene().CreateObject("Rider").transform();
  traffic.SetActiveMap(0);
  traffic.CachedPlayerPosition = test::ShippedCity(0).spawn.position;
  for (int i = 0; i < 1000 && traffic.TotalAIVehicles < 100; ++i)
    traffic.SpawnRandomTrafficVehicle(-1, -1);
  traffic.SetActiveVehicle(&rider);
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (int frame = 0; frame < 300; ++frame) {
    // The rider drifts through the city so cars change detail levels.
    rider.SetPosition(test::ShippedCity(0).spawn.position +
                      Vector3(float(frame), 0, float(frame) * 0.5f));
    engine.RunFrames(1, kFrame);
  }
  for (const Road& road : traffic.ActiveMapTrafficData->RoadData) {
    for (const Lane& lane : road.Lanes) {
      for (const AIVehicleLaneData& record : lane.ActiveAIVehicles) {
        mix(float(record.VehicleID));
        mix(record.VehicleProgress);
        mix(record.VehicleSpeed);
        mix(float(record.CalculationMode));
        const Vector3 p =
            traffic.CarObjects[size_t(record.VehicleID)].VehicleObj->transform().position();
        mix(p.x);
        mix(p.y);
        mix(p.z);
      }
    }
  }
  return hash;
}

TEST(TrafficDeterminism, TwoRunsOfTheSameRideMatch) {
  EXPECT_EQ(RideHash(), RideHash());
}

}  // namespace
}  // namespace vandrell
