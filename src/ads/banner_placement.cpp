#include "ads/banner_placement.h"

#include <algorithm>
#include <cmath>

#include "services/analytics_manager.h"
#include "services/jar_loader.h"
#include "session/game_manager.h"

namespace vandrell {

namespace {

constexpr float kDefaultDpi = 160;
constexpr int kSquareBannerSlot = 1;

float ScreenPxToDp(float pixels) {
  if (AdManager* ads = AdManager::instance) return ads->PxToDp(pixels);
  const float dpi = static_cast<float>(JarLoader::GetDensity());
  return pixels * kDefaultDpi / (dpi > 0 ? dpi : kDefaultDpi);
}

bool IsTelevisionBuild() { return GameManager::Instance && GameManager::Instance->IsAndroidTVBuild; }

// Ties one side to the widget's parent unless the layout already tied it somewhere.
void SetSide(UiAnchor& anchor, const UiWidget& widget, float relative) {
  if (!anchor.isSet()) anchor.target = widget.transform().parent();
  anchor.relative = relative;
}

// Where the banner sits inside the free space, as a fraction of it.
Vector2 AlignmentFraction(Pivot pivot) {
  const Vector2 fromBottomLeft = PivotFraction(pivot);
  return Vector2(fromBottomLeft.x, 1 - fromBottomLeft.y);
}

}  // namespace

float SmartBannerSizeMatch::StripHeightDp(float screenHeightDp) {
  return std::clamp(screenHeightDp * 0.15f, 50.0f, 90.0f);
}

void SmartBannerSizeMatch::Awake() {
  if (!selfWidget) selfWidget = gameObject().GetComponent<UiWidget>();
  if (adPosition != AdManager::AdPosition::Top && adPosition != AdManager::AdPosition::Bottom) {
    Log::Error("The smart banner position must be top or bottom; using top");
    adPosition = AdManager::AdPosition::Top;
  }
  scrSize = Vector2(ScreenPxToDp(static_cast<float>(Screen::width())), ScreenPxToDp(static_cast<float>(Screen::height())));
}

void SmartBannerSizeMatch::OnEnable() {
  const bool top = adPosition == AdManager::AdPosition::Top;
  if (IsTelevisionBuild()) {
    if (selfWidget) {
      if (top) {
        SetSide(selfWidget->bottomAnchor, *selfWidget, 1);
      } else {
        SetSide(selfWidget->topAnchor, *selfWidget, 0);
      }
      selfWidget->ResetAnchors();
    }
    if (offlineAd) offlineAd->SetActive(false);
    return;
  }
  const float strip = scrSize.y > 0 ? StripHeightDp(scrSize.y) / scrSize.y : 0;  // fraction of the screen
  if (selfWidget) {
    if (top) {
      SetSide(selfWidget->bottomAnchor, *selfWidget, 1 - strip);
    } else {
      SetSide(selfWidget->topAnchor, *selfWidget, strip);
    }
    selfWidget->ResetAnchors();
  }
  AdManager* ads = AdManager::instance;
  const bool bannerThere = ads && (ads->bannerIsReady[0] || ads->bannerIsVisible[0]);
  if (offlineAd) offlineAd->SetActive(!bannerThere);
  if (!isSubscribedToEvents) {
    auto hide = [this] {
      if (offlineAd && !IsTelevisionBuild()) offlineAd->SetActive(false);
    };
    readyToken_ = AdManager::OnBannerAdReady.Subscribe(hide);
    shownToken_ = AdManager::OnBannerAdShown.Subscribe(hide);
    isSubscribedToEvents = true;
  }
}

void SmartBannerSizeMatch::OnDisable() {
  if (offlineAd) offlineAd->SetActive(false);
  Unsubscribe();
}

void SmartBannerSizeMatch::Unsubscribe() {
  if (!isSubscribedToEvents) return;
  AdManager::OnBannerAdReady.Unsubscribe(readyToken_);
  AdManager::OnBannerAdShown.Unsubscribe(shownToken_);
  isSubscribedToEvents = false;
}

void SquareBannerSelfPosition::Awake() {
  if (!selfWidget) selfWidget = gameObject().GetComponent<UiWidget>();
  dpi = static_cast<float>(JarLoader::GetDensity());
  storedScreenPixelSize = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!selfWidget || !targetScreenPanel) return;
  scaledTargetScreenWidth = targetScreenPanel->width();
  scaledTargetScreenHeight = targetScreenPanel->height();
  originalScaledAnchors.left = selfWidget->leftAnchor.relative + selfWidget->leftAnchor.absolute / scaledTargetScreenWidth;
  originalScaledAnchors.top =
      1 - (selfWidget->topAnchor.relative + selfWidget->topAnchor.absolute / scaledTargetScreenHeight);
  originalScaledAnchors.width = selfWidget->width() / scaledTargetScreenWidth;
  originalScaledAnchors.height = selfWidget->height() / scaledTargetScreenHeight;
  if (debugMode)
    Log::Info("Square banner laid out for " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
}

void SquareBannerSelfPosition::OnEnable() { PlaceAndLoad(); }

int SquareBannerSelfPosition::ToPixels(int dp) const {
  return static_cast<int>(std::lround(static_cast<float>(dp) * dpi / kDefaultDpi));
}

bool SquareBannerSelfPosition::Fits(BannerDp size, int availableWidthPx, int availableHeightPx) const {
  return ToPixels(size.width) <= availableWidthPx && ToPixels(size.height) <= availableHeightPx;
}

BannerDp SquareBannerSelfPosition::ChooseBannerSize(int availableWidthPx, int availableHeightPx) {
  if (dpi <= 0) dpi = kDefaultDpi;
  auto dynamic = [&] {
    bannerSizeType = BannerSizeType::DynamicFillAvailableSpace;
    return BannerDp{static_cast<int>(std::lround(static_cast<float>(availableWidthPx) * kDefaultDpi / dpi)),
                    static_cast<int>(std::lround(static_cast<float>(availableHeightPx) * kDefaultDpi / dpi))};
  };
  auto fits = [&](BannerDp size) { return Fits(size, availableWidthPx, availableHeightPx); };
  auto forced = [&](BannerDp size) { return fallbackToDynamicIfNoFit && !fits(size) ? dynamic() : size; };
  switch (bannerSizeType) {
    case BannerSizeType::DynamicFillAvailableSpace:
      return dynamic();
    case BannerSizeType::LargestStandardBannerWhichFits:
      for (BannerDp size : {BannerDp{300, 250}, BannerDp{320, 100}, BannerDp{320, 50}}) {
        if (fits(size)) return size;
      }
      return dynamic();
    case BannerSizeType::ForceMEDIUM_RECTANGLE:
      return forced({300, 250});
    case BannerSizeType::ForceLARGE_BANNER:
      return forced({320, 100});
    case BannerSizeType::ForceBANNER:
      return forced({320, 50});
    case BannerSizeType::ForceFULL_BANNER:
      return forced({468, 60});
    case BannerSizeType::ForceLEADERBOARD:
      break;
  }
  return forced({728, 90});
}

void SquareBannerSelfPosition::PlaceAndLoad() {
  if (!selfWidget || !targetScreenPanel) return;
  const float screenW = storedScreenPixelSize.x, screenH = storedScreenPixelSize.y;  // pixels
  if (screenW <= 0 || screenH <= 0) return;
  const AnchorStore& rect = originalScaledAnchors;
  const int availableW = static_cast<int>(std::lround(rect.width * screenW));
  const int availableH = static_cast<int>(std::lround(rect.height * screenH));
  const BannerDp banner = ChooseBannerSize(availableW, availableH);
  const float bannerW = static_cast<float>(ToPixels(banner.width)) / screenW;   // fraction of the screen
  const float bannerH = static_cast<float>(ToPixels(banner.height)) / screenH;  // fraction of the screen
  const Vector2 align = AlignmentFraction(adAlignment);
  const float left = std::abs(rect.left) + align.x * (static_cast<float>(availableW) / screenW - bannerW);
  const float top = std::abs(rect.top) + align.y * (static_cast<float>(availableH) / screenH - bannerH);
  Transform* panel = &targetScreenPanel->transform();
  selfWidget->leftAnchor.Set(panel, left, 0);
  selfWidget->rightAnchor.Set(panel, left + bannerW, 0);
  selfWidget->topAnchor.Set(panel, 1 - top, 0);
  selfWidget->bottomAnchor.Set(panel, 1 - (top + bannerH), 0);
  selfWidget->ResetAnchors();
  const float xPx = static_cast<float>(std::lround(left * screenW));
  const float yPx = static_cast<float>(std::lround(top * screenH));
  const int x = static_cast<int>(std::lround(ScreenPxToDp(xPx)));
  const int y = static_cast<int>(std::lround(ScreenPxToDp(yPx)));
  if (AdManager* ads = AdManager::instance) ads->LoadBannerAd(banner.width, banner.height, x, y, true, kSquareBannerSlot);
}

void BannerSelfPosition::Awake() {
  if (!SelfWidget) SelfWidget = gameObject().GetComponent<UiWidget>();
  ScrHeight = Screen::height();
  ScrDPI = static_cast<float>(JarLoader::GetDensity());
  if (SelfWidget) StoredAlignmentAnchors = Vector2(SelfWidget->leftAnchor.absolute, SelfWidget->topAnchor.absolute);
}

void BannerSelfPosition::OnEnable() {
  if (ScrDPI <= 0) {
    AnalyticsManager::LogError("DPI checks failed! Falling back to default!");
    ScrDPI = kDefaultDpi;
  }
  if (SelfWidget) {
    SelfWidget->leftAnchor.absolute = StoredAlignmentAnchors.x;
    SelfWidget->topAnchor.absolute = StoredAlignmentAnchors.y;
    UiRoot* root = gameObject().GetComponentInParent<UiRoot>();
    UiCamera* camera = root ? root->gameObject().GetComponent<UiCamera>() : nullptr;
    const float scale = ScrDPI / kDefaultDpi * (root ? root->pixelSizeAdjustment() : 1.0f) *
                        (camera ? camera->orthographicSize() : 1.0f);
    SelfWidget->SetDimensions(std::round(300 * scale), std::round(250 * scale));
  }
  StartRoutine(ShowAfterLayout());
}

Routine BannerSelfPosition::ShowAfterLayout() {
  co_await NextPhysicsStep{};
  co_await EndOfFrame{};
  if (AdManager* ads = AdManager::instance) ads->ShowBannerAd(false);
}

void RegisterBannerPlacementComponents() {
  if (UiComponentRegistry::Has("SmartBannerSizeMatch")) return;
  UiComponentRegistry::Register<SmartBannerSizeMatch>("SmartBannerSizeMatch", [](SmartBannerSizeMatch& c,
                                                                                const LayoutFields& f) {
    c.adPosition = static_cast<AdManager::AdPosition>(f.Choice("adPosition", {"Top", "Bottom"}, 0));
    if (f.Has("offlineAd")) c.offlineAd = f.Object("offlineAd");
  });
  UiComponentRegistry::Register<SquareBannerSelfPosition>(
      "SquareBannerSelfPosition", [](SquareBannerSelfPosition& c, const LayoutFields& f) {
        if (f.Has("targetScreenPanel")) c.targetScreenPanel = f.ComponentOf<UiWidget>("targetScreenPanel");
        c.adAlignment = static_cast<Pivot>(f.Choice(
            "adAlignment", {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"},
            static_cast<int>(c.adAlignment)));
        c.bannerSizeType = static_cast<SquareBannerSelfPosition::BannerSizeType>(
            f.Choice("bannerSizeType",
                     {"DynamicFillAvailableSpace", "LargestStandardBannerWhichFits", "ForceMEDIUM_RECTANGLE",
                      "ForceLARGE_BANNER", "ForceBANNER", "ForceFULL_BANNER", "ForceLEADERBOARD"},
                     static_cast<int>(c.bannerSizeType)));
        c.fallbackToDynamicIfNoFit = f.Bool("fallbackToDynamicIfNoFit", c.fallbackToDynamicIfNoFit);
        c.debugMode = f.Bool("debugMode", c.debugMode);
      });
  UiComponentRegistry::Register<BannerSelfPosition>("BannerSelfPosition", nullptr);
}

}  // namespace vandrell
