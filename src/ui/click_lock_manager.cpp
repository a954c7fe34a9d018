#include "ui/click_lock_manager.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {

namespace {
constexpr float kDimmedAlpha = 0.8f;
}

void ClickLockManager::Awake() {
  if (!Instance) Instance = this;
}

void ClickLockManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ClickLockManager::SetSkipVisible(bool visible) {
  if (skipOverlay) skipOverlay->SetActive(visible);
}

void ClickLockManager::ShowClickLock(const std::string& message, bool showSkipAfterTime, bool closeAllPrevious,
                                     bool instantlyShowSkip, bool silentSkip, bool opaqueBackground) {
  if (closeAllPrevious) {
    bannerHideDepth = 0;
    activeClickLocks.clear();
  }
  activeClickLocks.emplace_back(message, showSkipAfterTime, silentSkip);
  if (centerText) centerText->SetText(message);
  if (background) background->SetAlpha(opaqueBackground ? 1 : kDimmedAlpha);
  SetSkipVisible(instantlyShowSkip);
  if (container) container->SetActive(true);
  isVisible = true;
  AdManager* ads = AdManager::instance;
  wasBannerVisible = ads && ads->activeBannerWantedVisible;
  if (wasBannerVisible) {
    ++bannerHideDepth;
    ads->HideBannerAd(true);
  }
}

void ClickLockManager::HideClickLock() {
  if (!activeClickLocks.empty()) activeClickLocks.pop_back();
  if (activeClickLocks.empty()) {
    SetSkipVisible(false);
    if (container) container->SetActive(false);
    isVisible = false;
  } else {
    const ActiveClickLockStorage& newest = activeClickLocks.back();
    SetSkipVisible(newest.showSkipAfterTime && newest.visibleTime >= kSkipAfterSeconds);
  }
  bannerHideDepth = std::max(0, bannerHideDepth - 1);
  if (bannerHideDepth == 0 && wasBannerVisible) {
    if (AdManager* ads = AdManager::instance) ads->ShowBannerAd(false);
  }
}

void ClickLockManager::Update() {
  if (!isVisible || !appInFocus || appIsPaused) return;
  bool skipDue = false;
  for (ActiveClickLockStorage& lock : activeClickLocks) {
    if (!lock.showSkipAfterTime) continue;
    lock.visibleTime += Time::unscaledDeltaTime();
    skipDue = skipDue || lock.visibleTime >= kSkipAfterSeconds;
  }
  if (skipDue) SetSkipVisible(true);
}

void ClickLockManager::SkipClickLock() {
  if (activeClickLocks.empty()) return;
  if (!activeClickLocks.back().silentSkip) {
    if (MessagePopupManager* popups = MessagePopupManager::Instance) {
      popups->ShowMessage("Something went wrong!",
                          "We were unable to complete your request!\n\n[FFFF00][sup]Try restarting the app or "
                          "try again later.[/sup][-]");
    }
  }
  HideClickLock();
}

void ClickLockManager::ResetTimer() {
  for (ActiveClickLockStorage& lock : activeClickLocks) lock.visibleTime = 0;
  SetSkipVisible(false);
}

void ClickLockManager::OnApplicationFocus(bool focused) {
  appInFocus = focused;
  ResetTimer();
}

void ClickLockManager::OnApplicationPause(bool paused) {
  appIsPaused = paused;
  ResetTimer();
}

}  // namespace vandrell
