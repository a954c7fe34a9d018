#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/physics_fixture.h"
#include "bike/bike_control.h"
#include "bike/vehicle_controller.h"
#include "content/layer_table.h"
#include "content/templates/vehicle_templates.h"
#include "economy/vehicle_manager.h"
#include "input/input_manager.h"
#include "platform/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"
#include "support/stand_ins.h"
#include "ui/screen_manager.h"

namespace vandrell::test {

// Counts the overturned bike's reports instead of running a crash.
struct CrashRecorder : BikeAnimation {
  int crashes = 0;
  void DoCrash() override { ++crashes; }
};

// Records the level restart a drowned bike asks for instead of rebuilding the level.
struct VehicleRecorder : VehicleManager {
  int restarts = 0;
  void RestartAtSpawn() override { ++restarts; }
};

// A headless engine stepped at 0.02 s with physics, scripted keys through the game's input
// axes, the shipped vehicle catalogue and a flat road. The game manager only answers pauses and
// the map id: its object stays inactive.
class BikeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics::ResetSettings();
    ApplyLayerTable();
    engine_ = std::make_unique<Engine>();
    engine_->time().fixedDeltaTime = kStep;
    PhysicsWorld::Install(*engine_);
    AxisLoadResult axes = LoadAxisDefinitions(eng::ContentFolder().string() + "/input_axes.json");
    ASSERT_TRUE(axes.error.empty()) << axes.error;
    auto scripted = std::make_unique<ScriptedInput>();
    keys = scripted.get();
    engine_->AddSystem(std::make_unique<InputSystem>(std::move(scripted), std::move(axes.axes)));
    Scene& scene = engine_->scene();
    GameObject& settings = scene.CreateObject("Settings");
    settings.SetActive(false);
    GameManager::Instance = &settings.AddComponent<GameManager>();
    GameObject& managers = scene.CreateObject("Managers");
    input = &managers.AddComponent<InputManager>();
    managers.AddComponent<IngameScreen>();
    vehicles = &managers.AddComponent<VehicleRecorder>();
    BuildVehicleCatalogue(scene, *vehicles);
    road = &scene.CreateObject("Road");
    road->AddComponent<MeshCollider>(eng::testing_physics::GridMesh(4000, 40));
  }

  void TearDown() override {
    engine_.reset();
    GameManager::Instance = nullptr;
    Physics::ResetSettings();
  }

  // The selected bike and rider built as at level entry, with the crash report recorded.
  BikeControl& Ride(int bikeId = 0) {
    vehicles->activeBikeId = bikeId;
    vehicles->LoadSelectedVehicle();
    BikeControl* bike = vehicles->activeBikeControl.get();
    EXPECT_NE(bike, nullptr);
    GameObject& rider = bike->bikeAnimation->gameObject();
    CrashRecorder& recorder = rider.AddComponent<CrashRecorder>();
    recorder.SelfBike = bike->transform();  // a rider without a bike removes itself
    bike->bikeAnimation = recorder;
    crashes = &recorder;
    return *bike;
  }

  void Seconds(float seconds) { engine_->RunFrames(int(seconds / kStep + 0.5f), kStep); }
  void Hold(KeyCode key, bool held = true) { keys->SetKey(key, held); }

  static constexpr float kStep = 0.02f;  // seconds per frame and per physics step
  std::unique_ptr<Engine> engine_;
  ScriptedInput* keys = nullptr;
  InputManager* input = nullptr;
  VehicleRecorder* vehicles = nullptr;
  GameObject* road = nullptr;
  CrashRecorder* crashes = nullptr;
};

}  // namespace vandrell::test
