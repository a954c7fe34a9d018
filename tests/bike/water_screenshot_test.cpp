// Riding into the canal in the whole game: the spray is on screen before the level restarts, and
// the restart puts the player back on the bike within a couple of seconds.
#include <gtest/gtest.h>

#include "support/front_end.h"
#include "support/offscreen_ride.h"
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
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  GameManager& game = *GameManager::Instance;
  test::EnterMap(engine);
  BikeControl* bike = VehicleManager::Instance->GetActiveVehicle()->BikeControl.get();
  // The canal nearest the spawn: the bike set on the quay facing it, a few metres back.
  const Vector3 start = bike->transform().position();
  const BoxCollider* canal = nullptr;
  // Keeps the water volume whose centre is nearest to the spawn; other box colliders are skipped
  // by name.
  for (BoxCollider* volume : engine.scene().FindObjectsOfType<BoxCollider>(false)) {
    if (volume->gameObject().name() != "WaterVolume") continue;
    if (!canal || Vector3::Distance(volume->bounds().center, start) < Vector3::Distance(canal->bounds().center, start))
      canal = volume;
  }
  ASSERT_NE(canal, nullptr) << "the first city has water";
  const Bounds pool = canal->bounds();
  const Vector3 low = pool.min(), high = pool.max();
  // Clamping the spawn to the pool's box gives the nearest point of its rim, at the height of its
  // top. With a pool from x = 10 to 20 and a spawn at x = 4, the edge lies at x = 10.
  Vector3 edge{Mathf::Clamp(start.x, low.x, high.x), high.y, Mathf::Clamp(start.z, low.z, high.z)};
  Vector3 towards = pool.center - edge;
  // The centre lies below the rim, so the height is dropped to get a level heading.
  towards.y = 0;
  towards.Normalize();
  RaycastHit quay;
  // Looks for ground 12 m back from the rim, from 20 m above it. Triggers are ignored so that only
  // solid ground is hit.
  ASSERT_TRUE(Physics::Raycast(edge - towards * 12 + Vector3::up * 20, Vector3::down, quay, 60,
                               Layers::GetMask({"Road", "World", "Default"}), QueryTriggerInteraction::Ignore));
  Rigidbody& body = *bike->SelfRigidbody;
  body.SetPosition(quay.point + Vector3::up * 0.1f);
  body.SetRotation(Quaternion::LookRotation(towards));
  // Clears any motion left from the spawn, so the bike stays where it was put while it settles for
  // half a second.
  body.SetVelocity(Vector3::zero);
  engine.RunFrames(30, 1.0f / 60);
  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  WaterCollisionHandler* water = bike->GetComponent<WaterCollisionHandler>();
  for (int i = 0; i < 600 && !water->IsTouchingWater; ++i) engine.StepFrame(1.0f / 60);
  keys.SetKey(KeyCode::W, false);
  ASSERT_TRUE(water->IsTouchingWater);
  // 0.2 s is enough for the spray to build up and still well inside the half-second delay before
  // the restart.
  engine.RunFrames(12, 1.0f / 60);
  ASSERT_TRUE(ScreenManager::instance->IsIngame()) << "not restarted yet";
  GameObject* spray = engine.scene().Find("SplashSpray");
  ASSERT_NE(spray, nullptr);
  EXPECT_GT(spray->GetComponent<ParticleSystem>()->particleCount(), 30);
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "water_splash.png");

  // The restart replaces the bike. This reference then tests as empty, which tells the loop that
  // the old one is gone; the plain pointer could not show that.
  const Ref<BikeControl> drowned = bike;
  int frames = 0;
  for (; frames < 600; ++frames) {
    engine.StepFrame(1.0f / 60);
    VehicleData* now = VehicleManager::Instance->GetActiveVehicle();
    // All of these must hold in the same frame: the old bike gone, the level entered, the in-game
    // screen up and a new vehicle with its control. Without the first, the old bike would satisfy
    // the rest at once.
    if (!drowned && game.IsLevelEntered() && ScreenManager::instance->IsIngame() && now && now->BikeControl) break;
  }
  // Counted from the splash picture onwards. If the loop runs out, 600 frames make 10 s and the
  // check fails.
  EXPECT_LT(frames / 60.0f, 2.5f) << "seconds from the splash to riding again";
  RecordProperty("restart_seconds", std::to_string(frames / 60.0f));
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
