// The rider in the whole game with the real renderer: standing beside the bike in the garage,
// leaning into a turn, and down on the road as a ragdoll after a crash. The pictures stay in
// the build folder.
#include <gtest/gtest.h>

#include <string>

#include "support/front_end.h"
#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "camera/camera_manager.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"

namespace vandrell {
namespace {

using RiderScreenshotTest = eng::test::TempDataFolder;

Image Shoot(Engine& engine, const std::string& name) {
  return test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, name);
}

TEST_F(RiderScreenshotTest, StandingRidingAndThrownOff) {
  PlayerPrefs::Open(folder_ / "prefs.sqlite");
  Engine engine;
  ASSERT_TRUE(test::InstallOffscreenGame(engine));
  BuildGameScene(engine);
  AdManager::instance->isGrantedPersonalisation = true;
  engine.RunFrames(120, 1.0f / 60);
  VehicleManager& vehicles = *VehicleManager::Instance;
  ASSERT_TRUE(vehicles.activeRiderTransform) << "a rider stands in the garage";
  Animator* idle = vehicles.activeRiderTransform->GetComponent<Animator>();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->currentStateName(), "Idle_NoBike");
  const Transform* ankle = vehicles.activeRiderTransform->FindDeep("AnkleL");
  EXPECT_NEAR(ankle->position().y - vehicles.activeBikeTransform->position().y, 0.08f, 0.05f) << "feet on the floor";
  EXPECT_NEAR(vehicles.activeRiderTransform->position().y - vehicles.activeBikeTransform->position().y, 0.15f, 1e-3f);
  Shoot(engine, "rider_garage_idle.png");

  GameManager& game = *GameManager::Instance;
  game.SetMap(0);
  game.EnterGame();
  engine.RunFrames(120, 1.0f / 60);
  VehicleData* vehicle = vehicles.GetActiveVehicle();
  ASSERT_NE(vehicle, nullptr);
  BikeControl& bike = *vehicle->BikeControl;
  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  for (int i = 0; i < 1200 && bike.Speed < 55; ++i) engine.StepFrame(1.0f / 60);
  keys.SetKey(KeyCode::D, true);
  engine.RunFrames(50, 1.0f / 60);
  EXPECT_GT(bike.bikeAnimation->SelfAnimator->GetFloat("right"), 0.5f) << "leaning right";
  Shoot(engine, "rider_lean.png");

  keys.SetKey(KeyCode::D, false);
  bike.bikeAnimation->DoCrash();
  ASSERT_TRUE(bike.Crashed);
  keys.SetKey(KeyCode::W, false);
  engine.RunFrames(150, 1.0f / 60);
  EXPECT_EQ(CameraManager::Instance->ActiveFollowTarget(), bike.bikeAnimation->Pelvis.get());
  EXPECT_LT(bike.bikeAnimation->Pelvis->position().y - bike.transform().position().y, 0.9f);
  Shoot(engine, "rider_ragdoll.png");
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
