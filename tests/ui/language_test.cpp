// Every screen in every language the game ships: drawn with the real renderer for a person to
// look at, and every text checked to fit its box at both screen shapes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "ui/game_screens.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_cycler.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

struct Shape {
  int width, height;
};

class LanguageTest : public ::testing::TestWithParam<Shape> {
 protected:
  void TearDown() override { Catalogue::SetLanguage(eng::ContentFolder(), "en"); }
};

// A shrinking label below this share of its authored size has run out of room.
constexpr float kSmallestShrink = 0.5f;

TEST_P(LanguageTest, EveryTextFitsItsBoxInEveryLanguage) {
  const Shape shape = GetParam();
  Engine engine;
  FrontEndOptions options;
  options.mode = FrontEndMode::Offscreen;
  options.width = shape.width;
  options.height = shape.height;
  options.dataDir = eng::ContentFolder().string();
  ASSERT_TRUE(InstallDesktopBackends(engine, options));
  engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
  GameObject& managers = engine.scene().CreateObject("Managers");
  managers.AddComponent<ScreenManager>();
  managers.AddComponent<MessagePopupManager>();
  managers.AddComponent<MiscUIManager>();
  GameObject* ui = BuildGameScreens(engine.scene(), GameScreensFolder());
  ASSERT_NE(ui, nullptr);
  auto* cycler = ui->GetComponent<ScreenCycler>();

  const std::string folder = std::string(VANDRELL_SCREENSHOT_DIR) + "/languages/" +
                             std::to_string(shape.width) + "x" + std::to_string(shape.height);
  std::filesystem::create_directories(folder);
  for (const char* language : {"en", "de", "ja", "ar"}) {
    Catalogue::SetLanguage(eng::ContentFolder(), language);
    ASSERT_EQ(Catalogue::language(), language);
    for (int step = 0; step < ScreenCycler::stepCount(); ++step) {
      const std::string where = std::string(language) + " " + ScreenCycler::StepName(step);
      cycler->ShowStep(step);
      engine.RunFrames(2, 1.0f / 60);
      for (UiLabel* label : ui->GetComponentsInChildren<UiLabel>()) {
        if (label->text().empty()) continue;
        const Vector2 printed = label->printedSize();
        const std::string what = where + ": " + label->gameObject().name() + " \"" + label->text() + "\"";
        if (label->overflow() == TextOverflow::Shrink) {
          EXPECT_LE(printed.x, label->width() + 0.5f) << what;
          EXPECT_LE(printed.y, label->height() + 0.5f) << what;
          EXPECT_GE(label->printedFontSize(), label->fontSize() * kSmallestShrink) << what << " is shrunk too far";
        }
      }
      const std::string name = ScreenCycler::StepName(step);
      if (name == "bike_select" || name == "popup_message" || name == "ingame" || name == "settings") {
        Image frame;
        ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
        engine.StepFrame(1.0f / 60);
        ASSERT_TRUE(Png::Write(folder + "/" + name + "_" + language + ".png", frame));
      }
    }
  }
  engine.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LanguageTest, ::testing::Values(Shape{1280, 720}, Shape{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vandrell
