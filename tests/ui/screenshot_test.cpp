// Renders every screen and overlay with the real renderer at the two screen shapes the game
// must read well at, and keeps the pictures in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/game_scene.h"
#include "economy/collectable_manager.h"
#include "input/screen_option_highlight_handler.h"
#include "platform/desktop/front_end.h"
#include "support/front_end.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/save_data_manager.h"
#include "ui/game_screens.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_cycler.h"
#include "ui/screen_manager.h"
#include "screens_fixture.h"

namespace vandrell {
namespace {

class ScreenshotTest : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(ScreenshotTest, EveryScreenRendersAndIsKept) {
  const ScreenShape shape = GetParam();
  Engine engine;
  ScreenCycler* cycler = BuildScreensOffscreen(engine, shape);
  ASSERT_NE(cycler, nullptr);

  const std::filesystem::path folder = std::filesystem::path(VANDRELL_SCREENSHOT_DIR) / ShapeName(shape);
  std::filesystem::create_directories(folder);
  for (int step = 0; step < ScreenCycler::stepCount(); ++step) {
    cycler->ShowStep(step);
    engine.RunFrames(2, 1.0f / 60);
    const Image frame = CaptureNextFrame(engine);
    ASSERT_EQ(frame.width, shape.width) << ScreenCycler::StepName(step);
    const std::filesystem::path file = folder / (ScreenCycler::StepName(step) + ".png");
    ASSERT_TRUE(Png::Write(file.string(), frame)) << file;
  }
  engine.Shutdown();
}

TEST(GameScreenshotTest, TheGameStartsOnADrawnScreen) {
  Engine engine;
  ASSERT_TRUE(InstallDesktopBackends(engine, eng::test::TestFrontEnd(FrontEndMode::Offscreen)));
  BuildGameScene(engine);
  engine.RunFrames(5, 1.0f / 60);
  std::filesystem::create_directories(VANDRELL_SCREENSHOT_DIR);
  auto keep = [&](const std::string& name) {
    return Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/" + name + ".png", CaptureNextFrame(engine));
  };
  ASSERT_TRUE(keep("game_start"));
  EXPECT_GT(UiSystem::Current()->lastDrawnWidgetCount(), 10) << "the opening screen is drawn";

  // The keyboard's menu highlight on the opening screen and on the garage.
  ScriptedInput* keys = ScriptedInput::Current();
  ASSERT_NE(keys, nullptr);
  for (auto [key, name] : {std::pair{KeyCode::DownArrow, "highlight_consent"}, {KeyCode::Return, "highlight_garage"}}) {
    keys->SetKey(key, true);
    engine.StepFrame(1.0f / 60);
    keys->SetKey(key, false);
    engine.RunFrames(20, 1.0f / 60);
    ASSERT_TRUE(keep(name));
  }
  ScreenOptionHighlightHandler::KeyboardNavigation = false;
  engine.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenshotTest, ::testing::Values(ScreenShape{1280, 720}, ScreenShape{1024, 768}),
                         [](const auto& info) { return ShapeName(info.param); });

}  // namespace
}  // namespace vandrell
