// The flip control in the whole game: a bike wedged against a wall offers it, the R key presses
// the on-screen button, and the bike stands upright on the nearest lane with no car on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/front_end.h"
#include "support/offscreen_ride.h"
#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "bike/bike_recovery.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/flip_vehicle_button.h"

namespace vandrell {
namespace {

using FlipTest = eng::test::TempDataFolder;

TEST_F(FlipTest, AWedgedBikeIsPutUprightOnTheNearestFreeLane) {
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  test::EnterMap(engine);
  BikeControl& bike = *VehicleManager::Instance->GetActiveVehicle()->BikeControl;
  const BikeRecovery& recovery = *bike.GetComponent<BikeRecovery>();
  // The search includes inactive objects, so the control is found even while nothing is offered.
  FlipVehicleButton* flip = engine.scene().FindObjectOfType<FlipVehicleButton>(true);
  ASSERT_TRUE(flip && flip->button) << "the in-game screen carries the flip button";
  Transform* button = &flip->button->transform();
  EXPECT_FALSE(button->gameObject().activeSelf()) << "riding fine, no flip offered";

  // Nose up against a wall across the street, the throttle open.
  const Transform& root = bike.transform();
  // Flattened and normalised so that the distance to the wall is horizontal whatever the bike's
  // pitch.
  const Vector3 ahead = Vector3(root.forward().x, 0, root.forward().z).normalized();
  GameObject& wall = engine.scene().CreateObject("Wall");
  wall.SetLayer(Layers::NameToLayer("World"));
  // The box is 1 m thick and centred 2.4 m ahead, so its near face is 1.9 m from the bike's root.
  // Being 3 m high and raised by 1.5 m, it stands from the root's height upwards.
  wall.transform().SetPositionAndRotation(root.position() + ahead * 2.4f + Vector3::up * 1.5f,
                                          Quaternion::LookRotation(ahead));
  wall.AddComponent<BoxCollider>(Vector3(30, 3, 1));
  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  // 2.5 s of open throttle against the wall, long enough for the bike to count as stuck.
  engine.RunFrames(150, 1.0f / 60);
  EXPECT_LT(bike.Speed, 3) << "the wall holds it";
  EXPECT_TRUE(recovery.NeedsRecovery());
  EXPECT_TRUE(button->gameObject().activeInHierarchy()) << "stuck, the flip button shows";
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "flip_offered.png");
  keys.SetKey(KeyCode::W, false);
  // A copy, because root is a reference that follows the bike once it is moved.
  const Vector3 wedged = root.position();

  keys.SetKey(KeyCode::R, true);
  // The key is down for exactly one frame, which makes a single press. The second that follows
  // lets the bike settle on its wheels before it is measured.
  engine.StepFrame(1.0f / 60);
  keys.SetKey(KeyCode::R, false);
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_GT(Vector3::Distance(root.position(), wedged), 0.5f) << "moved off the wall";
  // Euler angles may read 359 for a lean of one degree, so they are folded before the size is
  // taken.
  EXPECT_LT(std::fabs(BikeControl::FixDegrees(root.eulerAngles().z)), 5) << "upright";
  EXPECT_LT(std::fabs(BikeControl::FixDegrees(root.eulerAngles().x)), 8);
  EXPECT_FALSE(bike.Crashed);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "offered no longer";
  RaycastHit ground;
  // The ray starts 1 m above the root and is 3 m long, so it finds a road surface down to 2 m
  // below the root. Only the Road layer counts, so standing on anything else fails.
  ASSERT_TRUE(Physics::Raycast(root.position() + Vector3::up, Vector3::down, ground, 3, Layers::GetMask({"Road"}),
                               QueryTriggerInteraction::Ignore))
      << "standing on the road";
  for (const CarData& car : TrafficLaneManager::Instance->CarObjects) {
    // An entry can lack an object or hold an inactive one; neither occupies the lane.
    if (car.VehicleObj && car.VehicleObj->activeInHierarchy()) {
      EXPECT_GT(Vector3::Distance(car.VehicleObj->transform().position(), root.position()), 4) << "clear of cars";
    }
  }
  // Ridden away along the lane.
  keys.SetKey(KeyCode::W, true);
  // Two seconds of throttle show that the new spot is rideable, with the way ahead open, and not
  // merely upright.
  engine.RunFrames(120, 1.0f / 60);
  EXPECT_GT(bike.Speed, 10);
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "flip_done.png");
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
