#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/engine.h"
#include "ui/screen_manager.h"

namespace vandrell::test {

// Records the banner calls the interface makes.
struct BannerRecorder : AdManager {
  enum class Call { Load, Show, Hide, HideOverlay };
  std::vector<Call> calls;
  std::vector<AdPosition> loadedAt;
  void HideBannerAd(bool isOverlay) override { calls.push_back(isOverlay ? Call::HideOverlay : Call::Hide); }
  void LoadBannerAd(BannerSizeType, AdPosition position, bool, int) override {
    calls.push_back(Call::Load);
    loadedAt.push_back(position);
  }
  void ShowBannerAd(bool) override { calls.push_back(Call::Show); }
};

// A headless engine with the advert recorder and a screen manager over authored screens, one
// object per screen.
class UiManagersTest : public ::testing::Test {
 protected:
  using Screen = ScreenManager::ScreenType;
  using Banner = ScreenManager::SmartAdPositions;

  UiManagersTest() {
    managers = &engine.scene().CreateObject("Managers");
    ads = &managers->AddComponent<BannerRecorder>();
    screens = &managers->AddComponent<ScreenManager>();
  }

  GameObject& AddScreen(Screen type, Banner banner = Banner::Unchanged,
                        ScreenManager::MenuTopBarMode topBar = ScreenManager::MenuTopBarMode::Unchanged) {
    GameObject& object = engine.scene().CreateObject("Screen" + std::to_string(static_cast<int>(type)));
    object.SetActive(false);
    ScreenData data;
    data.type = type;
    data.analyticsScreenName = "screen";
    data.screenObj = &object;
    data.smartBannerPlacement = banner;
    data.menuTopBarType = topBar;
    screens->screens.push_back(data);
    return object;
  }

  void Frame(float seconds = 1.0f / 60) { engine.StepFrame(seconds); }

  Engine engine;
  GameObject* managers = nullptr;
  BannerRecorder* ads = nullptr;
  ScreenManager* screens = nullptr;
};

}  // namespace vandrell::test
