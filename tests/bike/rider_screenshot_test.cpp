// The rider in the whole game with the real renderer: standing beside the bike in the garage,
// leaning into a turn, and down on the road as a ragdoll after a crash. The pictures stay in
// the build folder. Then a real crash into a wall, and the rider drawn back on the seat.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/front_end.h"
#include "support/offscreen_ride.h"
#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_animation.h"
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
  ASSERT_GE(bike.Speed, 55) << "the bike gets up to speed on the open road";
  ASSERT_FALSE(bike.Crashed) << "nothing threw the rider on the way";
  keys.SetKey(KeyCode::D, true);
  engine.RunFrames(50, 1.0f / 60);
  EXPECT_GT(bike.bikeAnimation->SelfAnimator->GetFloat("right"), 0.5f)
      << "leaning right (speed " << bike.Speed << " mph, crashed " << bike.Crashed << ")";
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

// Where each drawn part of the rider sits in the bike's frame: what the renderer draws.
std::vector<Vector3> DrawnOnBike(const Transform& rider, const Transform& bike) {
  std::vector<Vector3> parts;
  for (MeshRenderer* part : rider.gameObject().GetComponentsInChildren<MeshRenderer>(true))
    parts.push_back(bike.InverseTransformPoint(part->transform().localToWorldMatrix().MultiplyPoint(Vector3::zero)));
  return parts;
}

TEST_F(RiderScreenshotTest, AfterAWallCrashTheRiderIsDrawnOnTheSeatAgain) {
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  test::EnterMap(engine);
  VehicleData* vehicle = VehicleManager::Instance->GetActiveVehicle();
  ASSERT_NE(vehicle, nullptr);
  BikeControl& bike = *vehicle->BikeControl;
  BikeAnimation& rider = *bike.bikeAnimation;
  const Transform& bikeRoot = bike.transform();
  const std::vector<Vector3> seated = DrawnOnBike(*rider.Player, bikeRoot);
  ASSERT_GT(seated.size(), 10u);

  // A wall across the street ahead, then full throttle into it.
  const Vector3 ahead{bikeRoot.forward().x, 0, bikeRoot.forward().z};
  GameObject& wall = engine.scene().CreateObject("Wall");
  wall.SetLayer(Layers::NameToLayer("World"));
  wall.transform().SetPosition(bikeRoot.position() + ahead.normalized() * 90 + Vector3::up);
  wall.transform().SetRotation(Quaternion::LookRotation(ahead));
  wall.AddComponent<BoxCollider>(Vector3(30, 3, 1));
  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  keys.SetKey(KeyCode::LeftShift, true);
  float fastest = 0;
  for (int i = 0; i < 600 && !bike.Crashed; ++i) {
    engine.StepFrame(1.0f / 60);
    fastest = std::max(fastest, bike.Speed);
  }
  keys.SetKey(KeyCode::W, false);
  keys.SetKey(KeyCode::LeftShift, false);
  ASSERT_TRUE(bike.Crashed) << "the wall throws him off";
  EXPECT_GT(fastest, 40) << "at a real speed";
  engine.RunFrames(30, 1.0f / 60);
  Shoot(engine, "rider_crashed_at_wall.png");

  engine.RunFrames(int(rider.RestTime * 60) + 60, 1.0f / 60);
  ASSERT_FALSE(bike.Crashed) << "back after the rest time";
  for (Rigidbody* bone : rider.Player->gameObject().GetComponentsInChildren<Rigidbody>(true))
    EXPECT_TRUE(bone->isKinematic()) << bone->gameObject().name() << " is the animator's again";
  const std::vector<Vector3> drawn = DrawnOnBike(*rider.Player, bikeRoot);
  ASSERT_EQ(drawn.size(), seated.size());
  const auto parts = rider.Player->gameObject().GetComponentsInChildren<MeshRenderer>(true);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_LT(Vector3::Distance(drawn[i], seated[i]), 0.12f)
        << parts[i]->gameObject().name() << " under " << parts[i]->transform().parent()->gameObject().name()
        << " is drawn on the seat, not on the road";
  }
  Shoot(engine, "rider_back_on_the_seat.png");
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
