#pragma once
// Every game screen built over the real renderer (offscreen) at a chosen screen shape, with the
// managers the screens talk to; for the tests that draw every screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "ui/game_screens.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_cycler.h"
#include "ui/screen_manager.h"

namespace vandrell {

struct ScreenShape {
  int width, height;
};

inline std::string ShapeName(const ScreenShape& shape) {
  return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

// Builds the screens in engine; null (with a test failure) when the renderer or a layout fails.
inline ScreenCycler* BuildScreensOffscreen(Engine& engine, const ScreenShape& shape, GameObject** uiRoot = nullptr) {
  FrontEndOptions options;
  options.mode = FrontEndMode::Offscreen;
  options.width = shape.width;
  options.height = shape.height;
  options.dataDir = eng::ContentFolder().string();
  if (!InstallDesktopBackends(engine, options)) {
    ADD_FAILURE() << "the offscreen GL driver must start";
    return nullptr;
  }
  engine.AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
  GameObject& managers = engine.scene().CreateObject("Managers");
  managers.AddComponent<ScreenManager>();
  managers.AddComponent<MessagePopupManager>();
  managers.AddComponent<MiscUIManager>();
  GameObject* ui = BuildGameScreens(engine.scene(), GameScreensFolder());
  if (uiRoot) *uiRoot = ui;
  auto* cycler = ui ? ui->GetComponent<ScreenCycler>() : nullptr;
  if (!cycler) ADD_FAILURE() << "the game screens must load";
  return cycler;
}

// The frame the renderer draws next.
inline Image CaptureNextFrame(Engine& engine) {
  Image frame;
  ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
  engine.StepFrame(1.0f / 60);
  return frame;
}

}  // namespace vandrell
