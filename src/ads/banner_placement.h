#pragma once
// UI components that tie the layout to the banners: a content strip that keeps clear of the
// full-width banner, a rectangle that turns into a banner request, and a 300 × 250 box.

#include "ads/ad_manager.h"

namespace vandrell {

// Banner sizes are in dp; 1 dp is dpi ÷ 160 pixels.
struct BannerDp {
  int width = 0;
  int height = 0;
  bool operator==(const BannerDp&) const = default;
};

class SmartBannerSizeMatch : public Component {
 public:
  AdManager::AdPosition adPosition = AdManager::AdPosition::Top;
  Ref<UiWidget> selfWidget;
  Vector2 scrSize;  // dp
  Ref<GameObject> offlineAd;
  bool isSubscribedToEvents = false;

  // The banner strip for a screen this many dp tall, dp.
  static float StripHeightDp(float screenHeightDp);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Unsubscribe();
  Notification<>::Token readyToken_ = 0, shownToken_ = 0;
};

class SquareBannerSelfPosition : public Component {
 public:
  enum class BannerSizeType : int32_t {
    DynamicFillAvailableSpace = 0,
    LargestStandardBannerWhichFits = 1,
    ForceMEDIUM_RECTANGLE = 2,
    ForceLARGE_BANNER = 3,
    ForceBANNER = 4,
    ForceFULL_BANNER = 5,
    ForceLEADERBOARD = 6,
  };
  // The laid-out rectangle as fractions of the panel; top measured from the top edge.
  struct AnchorStore {
    float left = 0, top = 0, width = 0, height = 0;
  };

  Ref<UiWidget> selfWidget;
  float dpi = 0;  // dots per inch
  float scaledTargetScreenWidth = 0, scaledTargetScreenHeight = 0;  // UI units
  Vector2 storedScreenPixelSize;
  AnchorStore originalScaledAnchors;
  Ref<UiWidget> targetScreenPanel;
  Pivot adAlignment = Pivot::Center;
  BannerSizeType bannerSizeType = BannerSizeType::LargestStandardBannerWhichFits;
  bool fallbackToDynamicIfNoFit = true;
  bool debugMode = false;

  // The banner for this many available pixels; a fall-back to dynamic sticks.
  BannerDp ChooseBannerSize(int availableWidthPx, int availableHeightPx);

  void Awake() override;
  void OnEnable() override;
  // Places the widget and asks for the banner; runs when enabled.
  void PlaceAndLoad();

 private:
  bool Fits(BannerDp size, int availableWidthPx, int availableHeightPx) const;
  int ToPixels(int dp) const;
};

class BannerSelfPosition : public Component {
 public:
  Ref<UiWidget> SelfWidget;
  int ScrHeight = 0;  // pixels
  float ScrDPI = 0;   // dots per inch
  Vector2 StoredAlignmentAnchors;  // left and top absolute anchor offsets, UI units

  void Awake() override;
  void OnEnable() override;

 private:
  Routine ShowAfterLayout();
};

// Lets layout files carry the three components.
void RegisterBannerPlacementComponents();

}  // namespace vandrell
