// Re-lays-out the screens after the banner area changes: toggling the in-game panel and
// re-showing every open screen makes the kit recompute anchors that the banner moved.

#include <vector>

#include "ads/ad_manager.h"
#include "camera/camera_manager.h"
#include "session/game_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {

namespace {

constexpr int kPanelToggles = 5;

void HideBanner() {
  if (AdManager* ads = AdManager::instance) ads->HideBannerAd(false);
}

void ReanchorTree(GameObject* root) {
  if (!root) return;
  for (UiWidget* widget : root->GetComponentsInChildren<UiWidget>(true)) widget->ResetAndUpdateAnchors();
}

}  // namespace

void CameraManager::RefreshGameUIBugfix() { StartRoutine(RefreshGameUIBugfixRoutine()); }

void CameraManager::ForceUpdateUI() { StartRoutine(ForceUpdateUIRoutine()); }

Routine CameraManager::RefreshGameUIBugfixRoutine() {
  if (ingameUIPanel) {
    GameObject& panel = ingameUIPanel->gameObject();
    const bool wasActive = panel.activeSelf();
    ingameUIPanel->SetAlpha(0);
    for (int i = 0; i < kPanelToggles; ++i) {
      panel.SetActive(false);
      panel.SetActive(true);
      co_await NextFrame{};
      if (!ingameUIPanel) co_return;
    }
    if (!wasActive) panel.SetActive(false);
    ingameUIPanel->SetAlpha(1);
  }
  co_await NextFrame{};
  HideBanner();
}

Routine CameraManager::ForceUpdateUIRoutine() {
  co_await RefreshGameUIBugfixRoutine();
  co_await NextFrame{};
  if (ScreenManager* screens = ScreenManager::instance) {
    const std::vector<ScreenManager::ScreenType> open = screens->activeScreens;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (!ScreenManager::instance) co_return;
      ScreenManager::instance->HideScreen(*it);
      co_await NextFrame{};
      if (!ScreenManager::instance) co_return;
      ScreenManager::instance->SetScreen(*it, false, true);
      co_await NextFrame{};
    }
  }
  // Our kit has no separate root panel: the whole tree under the UI root is re-anchored.
  ReanchorTree(uiRootPanel ? &uiRootPanel->gameObject() : mainUIRoot ? &mainUIRoot->gameObject() : nullptr);
  co_await NextFrame{};
  ReanchorTree(ingameUIPanel ? &ingameUIPanel->gameObject() : nullptr);
  co_await NextFrame{};
  ScreenManager* screens = ScreenManager::instance;
  if (screens && screens->activeScreen() == ScreenManager::ScreenType::Ingame) {
    if (GameManager* game = GameManager::Instance) game->SetPausedState(false);
  }
  HideBanner();
}

}  // namespace vandrell
