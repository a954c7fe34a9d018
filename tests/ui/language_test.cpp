// Every screen in every language the game ships: drawn with the real renderer for a person to
// look at, and every text checked to fit its box at both screen shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/engine.h"
#include "screens_fixture.h"

namespace vandrell {
namespace {

// Two Latin letters in a row: a word, not a number or a symbol.
bool HasAWord(const std::string& text) {
  auto latin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return std::adjacent_find(text.begin(), text.end(), [&](char a, char b) { return latin(a) && latin(b); }) !=
         text.end();
}

class LanguageTest : public ::testing::TestWithParam<ScreenShape> {
 protected:
  void TearDown() override { Catalogue::SetLanguage(eng::ContentFolder(), "en"); }
};

// A shrinking label below this share of its authored size has run out of room.
constexpr float kSmallestShrink = 0.5f;

TEST_P(LanguageTest, EveryTextFitsItsBoxInEveryLanguage) {
  const ScreenShape shape = GetParam();
  Engine engine;
  GameObject* ui = nullptr;
  ScreenCycler* cycler = BuildScreensOffscreen(engine, shape, &ui);
  ASSERT_NE(cycler, nullptr);

  const std::string folder = std::string(VANDRELL_SCREENSHOT_DIR) + "/languages/" + ShapeName(shape);
  std::filesystem::create_directories(folder);
  std::string error;
  const auto templ = PoFile::Load(eng::ContentFolder() / "i18n" / "texts.pot", &error);
  ASSERT_TRUE(templ) << error;
  std::set<std::string> notInTemplate;
  for (const char* language : {"en", "de", "ja", "ar"}) {
    Catalogue::SetLanguage(eng::ContentFolder(), language);
    ASSERT_EQ(Catalogue::language(), language);
    for (int step = 0; step < ScreenCycler::stepCount(); ++step) {
      const std::string where = std::string(language) + " " + ScreenCycler::StepName(step);
      cycler->ShowStep(step);
      engine.RunFrames(2, 1.0f / 60);
      for (UiLabel* label : ui->GetComponentsInChildren<UiLabel>()) {
        if (label->text().empty()) continue;
        if (!templ->ids().count(label->text()) && HasAWord(label->text()))
          notInTemplate.insert(label->text());
        const Vector2 printed = label->printedSize();
        const std::string what = where + ": " + label->gameObject().name() + " \"" + label->text() + "\"";
        if (label->overflow() == TextOverflow::Shrink) {
          EXPECT_LE(printed.x, label->width() + 0.5f) << what;
          EXPECT_LE(printed.y, label->height() + 0.5f) << what;
          EXPECT_GE(label->printedFontSize(), label->fontSize() * kSmallestShrink) << what << " is shrunk too far";
          EXPECT_FALSE(label->brokeWord()) << what << " splits a word";
        }
      }
      const std::string name = ScreenCycler::StepName(step);
      if (name == "bike_select" || name == "popup_message" || name == "ingame" || name == "settings") {
        ASSERT_TRUE(Png::Write(folder + "/" + name + "_" + language + ".png", CaptureNextFrame(engine)));
      }
    }
  }
  EXPECT_TRUE(notInTemplate.empty()) << "shown but not in i18n/texts.pot (run scripts/extract_texts.py): "
                                     << *notInTemplate.begin();
  engine.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Shapes, LanguageTest, ::testing::Values(ScreenShape{1280, 720}, ScreenShape{1024, 768}),
                         [](const auto& info) { return ShapeName(info.param); });

}  // namespace
}  // namespace vandrell
