// The sense of speed in the whole game: the nitro widens the view, burns a flame from the
// exhausts and empties its gauge; the dial's needle follows the speed. The pictures stay in
// the build folder.
#include <gtest/gtest.h>

#include <cmath>

#include "support/front_end.h"
#include "support/offscreen_ride.h"
#include "support/temp_folder.h"
#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "camera/camera_manager.h"
#include "content/game_scene.h"
#include "economy/vehicle_manager.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"
#include "ui/nitro_gauge.h"

namespace vandrell {
namespace {

using SpeedScreenshotTest = eng::test::TempDataFolder;

TEST_F(SpeedScreenshotTest, NitroWidensTheViewBurnsAFlameAndEmptiesItsGauge) {
  Engine engine;
  ASSERT_TRUE(test::StartOffscreenGame(engine, folder_ / "prefs.sqlite"));
  test::EnterMap(engine);
  BikeControl& bike = *VehicleManager::Instance->GetActiveVehicle()->BikeControl;
  Camera& camera = *CameraManager::Instance->MainCamera;
  NitroGauge* gauge = engine.scene().FindObjectOfType<NitroGauge>(false);
  ASSERT_TRUE(gauge && gauge->fill) << "the in-game screen carries the nitro gauge";
  const float fullBar = gauge->fullWidth;
  EXPECT_FLOAT_EQ(fullBar, 200) << "as wide as its track";
  EXPECT_NEAR(gauge->fill->width(), fullBar, 1) << "full at the start";
  // Measured before any key is pressed, as the reference for both the widening and the return.
  const float restFov = camera.fieldOfView();
  Transform* needle = VehicleManager::Instance->IngameSpeedometerNeedleTransform.get();
  ASSERT_NE(needle, nullptr);
  // The dial runs from 52 degrees at standstill to -52 at 200 mph.
  EXPECT_NEAR(BikeControl::FixDegrees(needle->localEulerAngles().z), 52, 0.5f) << "at rest on the dial's first tick";

  ScriptedInput& keys = *ScriptedInput::Current();
  keys.SetKey(KeyCode::W, true);
  keys.SetKey(KeyCode::LeftShift, true);
  // 2.5 s at 20 units a second burns about half of the 100-unit reserve, which takes the gauge
  // well below the 80 percent asked for.
  engine.RunFrames(150, 1.0f / 60);
  EXPECT_TRUE(bike.UsingNitro);
  EXPECT_GT(camera.fieldOfView(), restFov + 10) << "the burning reserve widens the view";
  EXPECT_LT(gauge->fill->width(), fullBar * 0.8f) << "the gauge shows the reserve going";
  GameObject* flame = bike.transform().FindDeep("NitroFlameL") ? &bike.transform().FindDeep("NitroFlameL")->gameObject() : nullptr;
  // The pointer is used again after the nitro ends, when the flame must be hidden but still exist.
  ASSERT_NE(flame, nullptr);
  EXPECT_TRUE(flame->activeInHierarchy()) << "a flame from the exhaust";
  const float mph = bike.Speed;
  // Linear between the two ends of the dial: 50 mph gives 26 degrees and 100 mph points straight
  // up at 0.
  EXPECT_NEAR(BikeControl::FixDegrees(needle->localEulerAngles().z), Mathf::Lerp(52, -52, mph / 200), 2)
      << "the needle at " << mph << " mph";
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "speed_nitro.png");

  // Only the nitro key is released. The throttle stays open, so a view that narrows again is due
  // to the nitro and not to the bike slowing down.
  keys.SetKey(KeyCode::LeftShift, false);
  // At 120 units a second the spent half returns in under half a second; the rest of the 2 s lets
  // the view ease back.
  engine.RunFrames(120, 1.0f / 60);
  EXPECT_NEAR(camera.fieldOfView(), restFov, 0.5f) << "a refilled reserve gives the view back";
  EXPECT_NEAR(gauge->fill->width(), fullBar, 1) << "and fills the gauge";
  EXPECT_FALSE(flame->activeInHierarchy());
  test::ShootFrame(engine, VANDRELL_SCREENSHOT_DIR, "speed_plain.png");
  engine.Shutdown();
}

}  // namespace
}  // namespace vandrell
