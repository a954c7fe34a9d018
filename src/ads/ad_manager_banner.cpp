#include "ads/ad_manager.h"

namespace vandrell {

namespace {

constexpr int kBannerReloadFrames = 10;

size_t At(int slot) { return static_cast<size_t>(slot); }

AdSize SizeOf(AdManager::BannerSizeType type) {
  using T = AdManager::BannerSizeType;
  switch (type) {
    case T::SMARTBANNER:
      return AdSize{0, 0, true};
    case T::BANNER:
      return AdSize{320, 50};
    case T::LEADERBOARD:
      return AdSize{728, 90};
    case T::MEDIUMRECTANGLE:
      return AdSize{300, 250};
    case T::NONE:
      break;
  }
  return AdSize{};
}

AdScreenPosition ScreenPosition(AdManager::AdPosition position) { return static_cast<AdScreenPosition>(position); }

}  // namespace

bool AdManager::ValidBannerSlot(int slot) const {
  if (slot >= 0 && slot < totalBannerSlots) return true;
  Log::Error(std::to_string(slot) +
             " is an invalid banner ref id, increase the size of the bannerId array to increase how many banners can "
             "be loaded at once.");
  return false;
}

void AdManager::SyncActiveBanner() {
  const size_t s = At(activeBannerRefId);
  activeBannerIsReady = bannerIsReady[s];
  activeBannerIsLoading = bannerIsLoading[s];
  activeBannerIsVisible = bannerIsVisible[s];
  activeBannerWantedVisible = bannerWantedVisible[s];
}

void AdManager::LoadBannerAd(BannerSizeType size, AdPosition position, bool displayImmediately, int slot) {
  if (size == BannerSizeType::NONE) return;
  LoadBanner(SizeOf(size), AdPlacement{ScreenPosition(position)}, size == BannerSizeType::SMARTBANNER,
             displayImmediately, slot);
}

void AdManager::LoadBannerAd(int width, int height, AdPosition position, bool displayImmediately) {
  LoadBanner(AdSize{width, height}, AdPlacement{ScreenPosition(position)}, false, displayImmediately, 0);
}

void AdManager::LoadBannerAd(BannerSizeType size, int x, int y, bool displayImmediately, int slot) {
  if (size == BannerSizeType::NONE) return;
  LoadBanner(SizeOf(size), AdPlacement{AdScreenPosition::TopLeft, true, x, y}, size == BannerSizeType::SMARTBANNER,
             displayImmediately, slot);
}

void AdManager::LoadBannerAd(int width, int height, int x, int y, bool displayImmediately, int slot) {
  LoadBanner(AdSize{width, height}, AdPlacement{AdScreenPosition::TopLeft, true, x, y}, false, displayImmediately,
             slot);
}

void AdManager::LoadBanner(AdSize size, AdPlacement placement, bool smart, bool displayImmediately, int slot) {
  if (!enableAds) return;
  if (!ValidBannerSlot(slot)) return;
  const size_t s = At(slot);
  if (slot != activeBannerRefId) SetActiveBannerRefId(slot);
  bannerWantedVisible[s] = displayImmediately;
  activeBannerWantedVisible = displayImmediately;
  if (displayImmediately) bannerOverlayDepth = 0;

  if (bannerIsLoading[s] || bannerIsReady[s] || bannerIsVisible[s]) {
    if (bannerInMemorySizeSet[s] && bannerInMemorySize[s] == size) {
      const AdPlacement remembered{ScreenPosition(bannerInMemoryPosition[s]), bannerInMemoryUseXYPosition[s],
                                   bannerInMemoryPositionXY[s].x, bannerInMemoryPositionXY[s].y};
      if (!(remembered == placement)) {
        bannerInMemoryPosition[s] = placement.useXY ? AdPosition::TopLeft : static_cast<AdPosition>(placement.position);
        bannerInMemoryUseXYPosition[s] = placement.useXY;
        bannerInMemoryPositionXY[s] = IntVector2{placement.x, placement.y};
        bannerInMemoryPositionSet[s] = true;
        if (isAdsInitialized) PostToAd(AdKind::Banner, slot, [placement](AdObject& ad) { ad.SetPlacement(placement); });
      }
      if (displayImmediately && !bannerIsVisible[s]) {
        if (slot != activeBannerRefId) SetActiveBannerRefId(slot);
        ShowBannerAd(true);
      }
    } else {
      StartRoutine(ReloadBanner(size, placement, smart, displayImmediately, slot));
    }
    return;
  }

  if (isAdsInitialized) {
    bannerIsLoading[s] = true;
    SyncActiveBanner();
    KindBook book = Book(AdKind::Banner);
    AdSize created = size;
    if (smart && useCustomSmartBannerSize) created = CurrentAdPlatform().FullWidthAdaptiveSize();
    CreateAdObject(AdKind::Banner, slot, FloorUnit(book, slot), created, placement);
    bannerInMemorySize[s] = size;
    bannerInMemorySizeSet[s] = true;
    bannerInMemoryPosition[s] = placement.useXY ? AdPosition::TopLeft : static_cast<AdPosition>(placement.position);
    bannerInMemoryPositionXY[s] = IntVector2{placement.x, placement.y};
    bannerInMemoryUseXYPosition[s] = placement.useXY;
    bannerInMemoryPositionSet[s] = true;
    AdRequest request = BuildRequest();
    PostToAd(AdKind::Banner, slot, [request](AdObject& ad) { ad.Load(request); });
    return;
  }

  // Not initialised yet: the request shapes the preload.
  if (!smart) {
    preloadBannerType[s] = BannerSizeType::NONE;
  } else if (placement.useXY) {
    preloadBannerPosition[s] = AdPosition::Top;
  } else {
    preloadBannerPosition[s] = static_cast<AdPosition>(placement.position);
  }
}

Routine AdManager::ReloadBanner(AdSize size, AdPlacement placement, bool smart, bool displayImmediately, int slot) {
  DestroyBannerAd(true);
  for (int i = 0; i < kBannerReloadFrames; ++i) co_await NextFrame{};
  LoadBanner(size, placement, smart, displayImmediately, slot);
}

void AdManager::PreloadBannerAd() {
  for (int s = 0; s < totalBannerSlots; ++s) {
    const size_t at = At(s);
    if (preloadBannerType[at] == BannerSizeType::NONE) continue;
    LoadBannerAd(preloadBannerType[at], preloadBannerPosition[at],
                 displayPreloadBannerImmediately[at] || bannerWantedVisible[at], s);
  }
}

void AdManager::SetActiveBannerRefId(int slot) {
  HideBannerAd(false);
  activeBannerRefId = slot;
  SyncActiveBanner();
}

void AdManager::HideBannerSlot(int slot) {
  const size_t s = At(slot);
  if (!bannerWantedVisible[s] && !bannerIsVisible[s]) return;
  bannerWantedVisible[s] = false;
  bannerIsVisible[s] = false;
  if (isAdsInitialized) PostToAd(AdKind::Banner, slot, [](AdObject& ad) { ad.Hide(); });
}

void AdManager::HideBannerAd(bool isOverlay) {
  if (isOverlay) {
    if (bannerOverlayDepth == 0) bannerPrevState = bannerWantedVisible[At(activeBannerRefId)];
    ++bannerOverlayDepth;
  }
  for (int s = 0; s < totalBannerSlots; ++s) HideBannerSlot(s);
  activeBannerIsVisible = activeBannerWantedVisible = false;
}

void AdManager::HideBannerAd(int slot, bool isOverlay) {
  if (!ValidBannerSlot(slot)) return;
  if (isOverlay && slot == activeBannerRefId) {
    if (bannerOverlayDepth == 0) bannerPrevState = bannerWantedVisible[At(slot)];
    ++bannerOverlayDepth;
  }
  HideBannerSlot(slot);
  SyncActiveBanner();
}

void AdManager::ShowBannerAd(bool forceShow) {
  if (!enableAds || totalBannerSlots == 0) return;
  const int slot = activeBannerRefId;
  const size_t s = At(slot);
  if (bannerOverlayDepth <= 0 || forceShow) {
    bannerWantedVisible[s] = true;
    bannerOverlayDepth = 0;
  } else {
    --bannerOverlayDepth;
    if (bannerOverlayDepth > 0) return;
    bannerWantedVisible[s] = bannerPrevState;
  }
  SyncActiveBanner();
  if (!bannerWantedVisible[s] || bannerIsVisible[s]) return;
  if (bannerIsReady[s]) {
    if (isAdsInitialized) PostToAd(AdKind::Banner, slot, [](AdObject& ad) { ad.Show(); });
  } else if (!bannerIsLoading[s]) {
    LoadBannerFromMemory(slot, true);
  }
}

void AdManager::LoadBannerFromMemory(int slot, bool displayImmediately) {
  const size_t s = At(slot);
  if (!bannerInMemorySizeSet[s] || !bannerInMemoryPositionSet[s]) return;
  const IntVector2 xy = bannerInMemoryPositionXY[s];
  const AdPlacement placement = bannerInMemoryUseXYPosition[s]
                                    ? AdPlacement{AdScreenPosition::TopLeft, true, xy.x, xy.y}
                                    : AdPlacement{ScreenPosition(bannerInMemoryPosition[s])};
  LoadBanner(bannerInMemorySize[s], placement, bannerInMemorySize[s].fullWidth, displayImmediately, slot);
}

void AdManager::ShowBannerAd(int slot, bool forceShow) {
  if (!ValidBannerSlot(slot)) return;
  if (slot != activeBannerRefId) SetActiveBannerRefId(slot);
  ShowBannerAd(forceShow);
}

void AdManager::DestroyBannerAd(bool forceDestroy) { DestroyBannerAd(activeBannerRefId, forceDestroy); }

void AdManager::DestroyBannerAd(int slot, bool forceDestroy) {
  if (!ValidBannerSlot(slot)) return;
  const bool hasObject = objects_[static_cast<size_t>(AdKind::Banner)][At(slot)] != nullptr;
  if (forceDestroy || !hasObject) {
    KindBook book = Book(AdKind::Banner);
    ClearFlags(book, slot);
    SyncActiveBanner();
  }
  if (!hasObject) return;
  if (!forceDestroy) {
    HideBannerAd(false);
    return;
  }
  DestroyAdObject(AdKind::Banner, slot, true);
}

}  // namespace vandrell
