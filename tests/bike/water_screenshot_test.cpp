// Riding into water in the whole game: the spray is on screen before the level restarts, and
// the restart puts the player back on the bike within a couple of seconds.
#include <gtest/gtest.h>

#include "support/front_end.h"
#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "bike/water_collision_handler.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using WaterScreenshotTest = eng::test::TempDataFolder;

TEST_F(WaterScreenshotTest, TheSplashShowsAndTheRestartIsQuick) {
  PlayerPrefs::Open(folder_ / "prefs.sqlite");
  Engine engine;
  ASSERT_TRUE(test::InstallOffscreenGame(engine));
  BuildGameScene(engine);
  AdManager::instance->isGrantedPersonalisation = true;
  engine.RunFrames(30, 1.0f / 60);
  GameManager& game = *GameManager::Instance;
  game.SetMap(0);
  game.EnterGame();
  engine.RunFrames(240, 1.0f / 60);
  BikeControl* bike = VehicleManager::Instance->GetActiveVehicle()->BikeControl.get();
  const Transform& root = bike->transform();
  const Vector3 ahead = Vector3(root.forward().x, 0, root.forward().z).normalized();
  // A pool across the street: a water trigger with a blue surface.
  GameObject& pool = engine.scene().CreateObject("Pool");
  pool.SetLayer(Layers::NameToLayer("Water"));
  pool.SetTag("Water");
  pool.transform().SetPositionAndRotation(root.position() + ahead * 30, Quaternion::LookRotation(ahead));
  pool.AddComponent<BoxCollider>(Vector3(30, 2, 12)).SetIsTrigger(true);
  GameObject& surface = engine.scene().CreateObject("Surface", &pool.transform());
  surface.transform().SetLocalPosition({0, 0.1f, 0});
  surface.transform().SetLocalScale({30, 0.05f, 12});
  surface.AddComponent<MeshFilter>(Meshes::Box());
  surface.AddComponent<MeshRenderer>().SetColor({0.15f, 0.35f, 0.6f, 1});

  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  WaterCollisionHandler* water = bike->GetComponent<WaterCollisionHandler>();
  for (int i = 0; i < 600 && !water->IsTouchingWater; ++i) engine.StepFrame(1.0f / 60);
  keys.SetKey(KeyCode::W, false);
  ASSERT_TRUE(water->IsTouchingWater);
  engine.RunFrames(12, 1.0f / 60);
  ASSERT_TRUE(ScreenManager::instance->IsIngame()) << "not restarted yet";
  GameObject* spray = engine.scene().Find("SplashSpray");
  ASSERT_NE(spray, nullptr);
  EXPECT_GT(spray->GetComponent<ParticleSystem>()->particleCount(), 30);
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "water_splash.png");

  int frames = 0;
  for (; frames < 600; ++frames) {
    engine.StepFrame(1.0f / 60);
    VehicleData* now = VehicleManager::Instance->GetActiveVehicle();
    if (game.IsLevelEntered() && ScreenManager::instance->IsIngame() && now && now->BikeControl.get() != bike) break;
  }
  EXPECT_LT(frames / 60.0f, 2.5f) << "seconds from the splash to riding again";
  RecordProperty("restart_seconds", std::to_string(frames / 60.0f));
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
