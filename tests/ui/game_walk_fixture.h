#pragma once
// The real game scene, headless, with a scripted pointer and scripted keys and pads: walks
// through it press by press the way a player would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/game_scene.h"
#include "platform/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/render/screen.h"
#include "ui/button_handler.h"
#include "ui/screen_manager.h"

namespace vandrell::test {

using Action = ButtonHandler::ButtonType;
using Screen = ScreenManager::ScreenType;

constexpr float kFrame = 1.0f / 60;

// Where the player's devices come from: a script, or SDL's own event queue (fed by
// SdlTestEvents), which also carries the pointer to the UI through the input layer.
enum class Devices { Scripted, Sdl };

class GameWalkTest : public ::testing::Test {
 protected:
  explicit GameWalkTest(Devices from = Devices::Scripted) {
    folder_ = (std::filesystem::temp_directory_path() / "vandrell-buttons-XXXXXX").string();
    if (!mkdtemp(folder_.data())) ADD_FAILURE() << "no temporary folder";
    SetPersistentDataPath(folder_);
    // A store left open by an earlier test would carry its consent over.
    PlayerPrefs::Open(std::filesystem::path(folder_) / "prefs.sqlite");
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
    ui.SetScreenSizeOverride(Vector2{1280, 720});
    AxisLoadResult axes = LoadAxisDefinitions(eng::ContentFolder().string() + "/input_axes.json");
    if (!axes.error.empty()) ADD_FAILURE() << axes.error;
    if (from == Devices::Sdl) {
      eng::Screen::SetSize(1280, 720, 96);
      engine.AddSystem(std::make_unique<InputSystem>(std::make_unique<SdlInput>(), std::move(axes.axes)));
    } else {
      auto source = std::make_unique<ScriptedPointers>();
      pointers = source.get();
      ui.SetPointerSource(std::move(source));
      auto scripted = std::make_unique<ScriptedInput>();
      devices = scripted.get();
      engine.AddSystem(std::make_unique<InputSystem>(std::move(scripted), std::move(axes.axes)));
    }
    BuildGameScene(engine);
    engine.RunFrames(3, kFrame);
  }

  ~GameWalkTest() override {
    engine.Shutdown();
    PlayerPrefs::Close();
    SetPersistentDataPath({});
    std::filesystem::remove_all(folder_);
  }

  // The pixel the player would tap for the visible button with this action, if any.
  std::optional<Vector2> FindButton(Action action) {
    UiSystem* ui = UiSystem::Current();
    for (ButtonHandler* button : engine.scene().FindObjectsOfType<ButtonHandler>()) {
      if (button->ButtonActionType != action || !button->gameObject().activeInHierarchy()) continue;
      for (float y = 2; y < 720; y += 4)
        for (float x = 2; x < 1280; x += 4)
          if (ui->HitTest({x, y}) == &button->gameObject()) return Vector2{x, y};
    }
    return std::nullopt;
  }

  // Taps the button: press on one frame, release on the next.
  ::testing::AssertionResult Tap(Action action) {
    const std::optional<Vector2> pixel = FindButton(action);
    if (!pixel) {
      return ::testing::AssertionFailure()
             << "no visible button for " << ButtonHandler::ButtonTypeNames()[static_cast<size_t>(action)];
    }
    pointers->Press(1, *pixel, true);
    engine.StepFrame(kFrame);
    pointers->Release(1);
    engine.StepFrame(kFrame);
    return ::testing::AssertionSuccess();
  }

  // The simulated network may show an interstitial on the level entry; the player taps it away
  // once it lets them.
  bool DismissAdvert(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      GameObject* advert = engine.scene().Find("FullScreenAdvert");
      if (!advert || !advert->activeInHierarchy()) return true;
      if (i % 30 == 0) {
        pointers->Press(1, {640, 360}, true);
        engine.StepFrame(kFrame);
        pointers->Release(1);
      }
      engine.StepFrame(kFrame);
    }
    return false;
  }

  bool RunUntilTopmost(Screen screen, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (ScreenManager::instance->IsScreenTopmostActive(screen)) return true;
      engine.StepFrame(kFrame);
    }
    return ScreenManager::instance->IsScreenTopmostActive(screen);
  }

  Engine engine;
  ScriptedPointers* pointers = nullptr;
  ScriptedInput* devices = nullptr;

 private:
  std::string folder_;
};

}  // namespace vandrell::test
