#include "ui/screen_manager.h"

#include <algorithm>

#include "ads/ad_manager.h"
#include "ads/ias_manager.h"
#include "input/accelerometer_manager.h"
#include "services/analytics_manager.h"
#include "session/game_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {

namespace {

void EraseLast(std::vector<ScreenManager::ScreenType>& open, ScreenManager::ScreenType type) {
  auto last = std::find(open.rbegin(), open.rend(), type);
  if (last != open.rend()) open.erase(std::next(last).base());
}

void SetObjectActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void PlaceBanner(ScreenManager::SmartAdPositions placement, bool allowBanner, bool backscreenOpen) {
  using Placement = ScreenManager::SmartAdPositions;
  AdManager* ads = AdManager::instance;
  if (!ads) return;
  if (!allowBanner || placement == Placement::None) {
    ads->HideBannerAd(false);
    return;
  }
  // Behind the back-screen the banner belongs to the back-screen.
  if (placement == Placement::Unchanged || backscreenOpen) return;
  auto edge = placement == Placement::Top ? AdManager::AdPosition::Top : AdManager::AdPosition::Bottom;
  ads->LoadBannerAd(AdManager::BannerSizeType::SMARTBANNER, edge, true, 0);
}

}  // namespace

void ScreenData::Show(bool allowBanner) {
  AnalyticsManager::LogScreen(analyticsScreenName);
  ScreenManager* manager = ScreenManager::instance;
  if (manager) {
    if (menuTopBarType != ScreenManager::MenuTopBarMode::Unchanged)
      manager->SetMenuTopBarActive(menuTopBarType == ScreenManager::MenuTopBarMode::ForceShow);
    manager->SetMenuTopBarBackButtonActive(!forceHideBackButton);
  }
  SetObjectActive(screenObj, true);
  for (const Ref<GameObject>& linked : linkedObjects) SetObjectActive(linked, true);
  const bool backscreenOpen = manager && manager->IsScreenActive(ScreenManager::ScreenType::Backscreen);
  for (const ScreenEvent& event : linkedEvents) {
    if (event) event();
  }
  PlaceBanner(smartBannerPlacement, allowBanner, backscreenOpen);
}

void ScreenData::Hide() {
  SetObjectActive(screenObj, false);
  for (const Ref<GameObject>& linked : linkedObjects) SetObjectActive(linked, false);
  for (const ScreenEvent& event : linkedHideEvents) {
    if (event) event();
  }
  if (ScreenManager* manager = ScreenManager::instance) EraseLast(manager->activeScreens, type);
}

void ScreenManager::Awake() {
  ClaimFirstInstance(instance, this);
}

void ScreenManager::OnDestroy() {
  ReleaseInstance(instance, this);
}

ScreenData* ScreenManager::GetScreenByType(ScreenType type) {
  for (ScreenData& screen : screens) {
    if (screen.type == type) return &screen;
  }
  return nullptr;
}

void ScreenManager::SetScreen(ScreenType type, bool closeOthers, bool useDefaultBannerState) {
  if (MessagePopupManager* popups = MessagePopupManager::Instance) popups->CloseForScreenChange();
  activeScreen_ = type;
  if (closeOthers) HideAllActiveScreens();
  if (ScreenData* screen = GetScreenByType(type)) {
    screen->Show(useDefaultBannerState);
  } else {
    Log::Error("Screen opened without an authored record: " + std::to_string(static_cast<int>(type)));
  }
  activeScreens.push_back(type);
  isIngameCheckDirty = true;
}

void ScreenManager::HideScreen(ScreenType type) {
  if (!IsScreenActive(type)) return;
  if (MessagePopupManager* popups = MessagePopupManager::Instance) popups->CloseForScreenChange();
  if (ScreenData* screen = GetScreenByType(type)) {
    screen->Hide();
  } else {
    EraseLast(activeScreens, type);
  }
  if (!activeScreens.empty()) {
    activeScreen_ = activeScreens.back();
    if (ScreenData* under = GetScreenByType(activeScreen_)) under->Show(true);
  }
  isIngameCheckDirty = true;
}

void ScreenManager::HideAllActiveScreens() {
  const std::vector<ScreenType> open = activeScreens;
  for (ScreenType type : open) {
    if (ScreenData* screen = GetScreenByType(type)) {
      screen->Hide();
    } else {
      EraseLast(activeScreens, type);
    }
  }
}

void ScreenManager::Back() {
  GameManager* game = GameManager::Instance;
  switch (activeScreen_) {
    case ScreenType::Ingame:
      SetScreen(ScreenType::Pause, true, true);
      if (game) game->SetPausedState(true);
      break;
    case ScreenType::Pause:
      SetScreen(ScreenType::Ingame, true, true);
      if (auto* tilt = AccelerometerManager::Instance) tilt->SetCalibrationAngle();
      if (game) game->SetPausedState(false);
      IAS_Manager::RefreshBanners(0, 1, false, nullptr);
      break;
    case ScreenType::Backscreen:
      if (game) game->SetBackscreenState(false);
      break;
    case ScreenType::RiderSelect:
    case ScreenType::BikeCustomise:
    case ScreenType::LevelSelect:
      if (game) game->GoGarage();
      break;
    case ScreenType::BikeSelect:
      if (game) game->SetBackscreenState(true);
      break;
    case ScreenType::ControlSelect:
      SetScreen(ScreenType::Pause, true, true);
      break;
    case ScreenType::Settings:
    case ScreenType::Controls:
      HideScreen(activeScreen_);
      break;
    default:
      break;
  }
}

bool ScreenManager::IsScreenActive(ScreenType type) const {
  return std::find(activeScreens.begin(), activeScreens.end(), type) != activeScreens.end();
}

bool ScreenManager::IsIngame() {
  if (isIngameCheckDirty) {
    lastIsIngameCheck = activeScreen_ == ScreenType::Ingame;
    isIngameCheckDirty = false;
  }
  return lastIsIngameCheck;
}

ScreenManager::SmartAdPositions ScreenManager::GetActiveScreenAdState() {
  if (activeScreens.empty()) return SmartAdPositions::Unchanged;
  ScreenData* screen = GetScreenByType(activeScreens.back());
  return screen ? screen->smartBannerPlacement : SmartAdPositions::Unchanged;
}

void ScreenManager::SetMenuTopBarActive(bool wantActive) { SetObjectActive(menuTopBar, wantActive); }

void ScreenManager::SetMenuTopBarBackButtonActive(bool wantActive) {
  if (menuTopBar && menuTopBar->activeSelf()) SetObjectActive(menuTopBarBackButton, wantActive);
}

}  // namespace vandrell
