#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "content/layer_table.h"
#include "content/templates/traffic_scene.h"
#include "platform/engine.h"
#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell::test {

// A straight lane with its directions baked, as the generated maps store them.
inline Lane StraightLane(Vector3 start, Vector3 end, int roadId,
                         std::vector<JointLaneData> joints = {}) {
  Lane lane;
  lane.Bezier.StartPoint = start;
  lane.Bezier.EndPoint = end;
  lane.Bezier.UpdateCachedPoints();
  lane.Bezier.BakeDirections();
  lane.RoadID = roadId;
  lane.JointLanes = std::move(joints);
  lane.JointLaneCount = int(lane.JointLanes.size());
  return lane;
}

inline Road RoadOf(std::vector<Lane> lanes, int intersectionId = -1) {
  Road road;
  road.Lanes = std::move(lanes);
  road.LaneCount = int(road.Lanes.size());
  road.IntersectionID = intersectionId;
  return road;
}

inline MapTrafficData MapOf(std::vector<Road> roads) {
  MapTrafficData map;
  map.RoadData = std::move(roads);
  map.RoadCount = int(map.RoadData.size());
  return map;
}

// A headless engine with physics, the game's layers, the real traffic set-up over the given
// lane networks, and a stand-in player transform.
class TrafficTest : public ::testing::Test {
 protected:
  TrafficTest() {
    ApplyLayerTable();
    Random::InitState(11);
  }

  TrafficLaneManager& Build(std::vector<MapTrafficData> maps, int activeMap = 0) {
    std::vector<CityPlan> cities(maps.size());
    for (size_t i = 0; i < maps.size(); ++i) cities[i].traffic = std::move(maps[i]);
    traffic = &BuildTrafficManager(engine.scene(), cities);
    player = &engine.scene().CreateObject("Player").transform();
    player->gameObject().SetLayer(Layers::NameToLayer("Player"));
    traffic->SetActiveMap(activeMap);
    return *traffic;
  }

  void PlacePlayer(Vector3 at) {
    player->SetPosition(at);
    traffic->CachedPlayerPosition = at;
    traffic->SetActiveVehicle(player);
  }

  Lane& LaneAt(int road, int lane) {
    return traffic->ActiveMapTrafficData->RoadData[size_t(road)].Lanes[size_t(lane)];
  }

  // Spawns one car on the lane (retrying the random progress) and then sets its progress and
  // speed; returns its record index on the lane.
  AIVehicleLaneData& PlaceCar(int road, int lane, float progress, float speed = 1.0f) {
    Lane& l = LaneAt(road, lane);
    const size_t before = l.ActiveAIVehicles.size();
    for (int i = 0; i < 200 && l.ActiveAIVehicles.size() == before; ++i)
      traffic->SpawnRandomTrafficVehicle(road, lane);
    EXPECT_EQ(l.ActiveAIVehicles.size(), before + 1)
        << "no room for a car on road " << road << " lane " << lane;
    AIVehicleLaneData& record = l.ActiveAIVehicles.back();
    record.VehicleProgress = progress;
    record.VehicleSpeed = speed;
    return record;
  }

  CarData& CarOf(const AIVehicleLaneData& record) {
    return traffic->CarObjects[size_t(record.VehicleID)];
  }

  static constexpr float kFrame = 0.02f;  // seconds
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Install(engine);
  TrafficLaneManager* traffic = nullptr;
  Transform* player = nullptr;
};

}  // namespace vandrell::test
