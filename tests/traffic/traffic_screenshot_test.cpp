// The first city's traffic through the real renderer: a near car on its lane, with a rammed
// car's hazard lights beside it. The picture stays in the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "support/city_test_maps.h"
#include "content/layer_table.h"
#include "content/maps/map_scene.h"
#include "content/templates/traffic_scene.h"
#include "platform/desktop/front_end.h"
#include "support/front_end.h"
#include "platform/engine.h"
#include "content/templates/traffic_looks.h"
#include "traffic/ai_car_handler.h"
#include "traffic/traffic_lane_manager.h"

namespace vandrell {
namespace {

TEST(TrafficScreenshot, NearCarsStandOnTheRoad) {
  Engine engine;
  ASSERT_TRUE(InstallDesktopBackends(engine, eng::test::TestFrontEnd(FrontEndMode::Offscreen)));
  PhysicsWorld::Install(engine);
  ApplyLayerTable();
  Random::InitState(2);
  Scene& scene = engine.scene();
  std::vector<CityPlan> cities{test::ShippedCity(0)};
  BuildCityScene(scene, cities[0], "Map0_City");
  TrafficLaneManager& traffic = BuildTrafficManager(scene, cities);
  traffic.SetActiveMap(0);
  traffic.CachedPlayerPosition = cities[0].spawn.position;
  for (int i = 0; i < 1000 && traffic.TotalAIVehicles < 100; ++i)
    traffic.SpawnRandomTrafficVehicle(-1, -1);

  // Stand the player next to the first car's lane, so the cars there come up close.
  const Road* road = nullptr;
  for (const Road& r : traffic.ActiveMapTrafficData->RoadData) {
    if (!r.Lanes.empty() && !r.Lanes[0].ActiveAIVehicles.empty()) {
      road = &r;
      break;
    }
  }
  ASSERT_NE(road, nullptr);
  const AIVehicleLaneData& record = road->Lanes[0].ActiveAIVehicles[0];
  const int id = record.VehicleID;
  Transform& rider = scene.CreateObject("Rider").transform();
  rider.SetPosition(road->Lanes[0].Bezier.GetPosition(record.VehicleProgress, true));
  traffic.SetActiveVehicle(&rider);
  GameObject& view = scene.CreateObject("View");
  view.AddComponent<Camera>();
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(Quaternion::Euler(50, -30, 0));
  sun.AddComponent<Light>();
  engine.RunFrames(60, 1.0f / 60);

  CarData& car = traffic.CarObjects[size_t(id)];
  ASSERT_TRUE(car.IsOnRoad);
  car.CarHandler->SetHazardLights(true);
  const Transform& body = car.VehicleObj->transform();
  EXPECT_LT(Vector3::Distance(body.position(), rider.position()),
            30.0f);  // up from its parking spot
  view.transform().SetPosition(body.position() - body.forward() * 9.0f + body.right() * 3.0f +
                               Vector3::up * 3.5f);
  view.transform().LookAt(body.position() + Vector3::up);
  Image frame;
  ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
  engine.StepFrame(1.0f / 60);
  std::filesystem::create_directories(VANDRELL_SCREENSHOT_DIR);
  EXPECT_TRUE(Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/traffic_near.png", frame));

  // The street from above and behind, with the other cars of the lane ahead.
  view.transform().SetPosition(body.position() - body.forward() * 16.0f + Vector3::up * 9.0f);
  view.transform().LookAt(body.position() + body.forward() * 25.0f);
  ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
  engine.StepFrame(1.0f / 60);
  EXPECT_TRUE(Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/traffic_street.png", frame));

  // Copies of one kind differ: each shows one of its bodies, in turns of the kind's colours.
  std::map<std::string, std::set<const Mesh*>> bodies;
  std::map<std::string, std::set<uint32_t>> colours;
  for (const CarData& copy : traffic.CarObjects) {
    const TrafficLooks* looks = copy.VehicleObj->GetComponent<TrafficLooks>();
    ASSERT_NE(looks, nullptr);
    int shown = 0;
    for (const TrafficLooks::Body& b : looks->bodies) {
      if (!b.renderer->gameObject().activeSelf()) continue;
      ++shown;
      const std::string kind = copy.VehicleObj->name();
      bodies[kind].insert(b.renderer->meshFilter()->mesh().get());
      const Color32 paint(b.renderer->materials()[size_t(b.paintSlots.at(0))].color);
      colours[kind].insert(uint32_t(paint.r) << 16 | uint32_t(paint.g) << 8 | paint.b);
    }
    EXPECT_EQ(shown, 1) << copy.VehicleObj->name();
  }
  EXPECT_EQ(bodies.size(), 4u);

  // One copy of each look parked in a row across the street, the traffic held still.
  traffic.SetEnabled(false);
  std::set<const Mesh*> parked;
  Vector3 spot = body.position() + body.forward() * 16.0f - body.right() * 6.8f;
  for (const CarData& copy : traffic.CarObjects) {
    for (const TrafficLooks::Body& b : copy.VehicleObj->GetComponent<TrafficLooks>()->bodies) {
      if (!b.renderer->gameObject().activeSelf() || !parked.insert(b.renderer->meshFilter()->mesh().get()).second)
        continue;
      copy.VehicleObj->transform().SetPosition(spot);
      copy.VehicleObj->transform().SetRotation(body.rotation() * Quaternion::Euler(0, 160, 0));
      spot += body.right() * 3.4f;
    }
  }
  view.transform().SetPosition(body.position() + body.forward() * 2.0f + Vector3::up * 3.0f);
  view.transform().LookAt(body.position() + body.forward() * 16.0f + Vector3::up);
  ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
  engine.StepFrame(1.0f / 60);
  EXPECT_TRUE(Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/traffic_kinds.png", frame));
  for (const auto& [kind, shapes] : bodies) {
    EXPECT_EQ(shapes.size(), kind.find("Truck") != std::string::npos ? 2u : 1u) << kind;
    EXPECT_GE(colours[kind].size(), kind.find("Taxi") != std::string::npos ? 1u : 2u) << kind;
  }
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
