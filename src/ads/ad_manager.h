#pragma once
// Advert policy comes with the ads subsystem; until then the instance, the slot-0 interstitial
// state and the calls the session makes, doing nothing.

#include <vector>

#include "platform/engine.h"

namespace vandrell {

class AdManager : public Component {
 public:
  static inline AdManager* instance = nullptr;

  bool isGrantedPersonalisation = false;
  // Interstitial state per slot.
  std::vector<bool> intIsReady{false};
  std::vector<bool> intIsLoading{false};
  std::vector<bool> intWantedVisible{false};
  bool isIntLoadingScreenActive = false;
  bool activeBannerWantedVisible = false;

  enum class BannerSizeType : int32_t { NONE = 0, SMARTBANNER = 1, BANNER = 2, LEADERBOARD = 3, MEDIUMRECTANGLE = 4 };
  // The advertising platform's screen positions.
  enum class AdPosition : int32_t { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  // Virtual so session tests can stand in an advert layer.
  virtual void SetPersonalisationGranted(bool granted) { isGrantedPersonalisation = granted; }
  virtual void LoadInterstitialAd(bool /*displayImmediately*/, bool /*useWaitScreen*/) {}
  virtual void CancelInterstitialAd() {}
  virtual void HideBannerAd(bool /*destroy*/) {}
  virtual void LoadBannerAd(BannerSizeType /*size*/, AdPosition /*position*/, bool /*displayImmediately*/, int /*slot*/) {}
  virtual void ShowBannerAd(bool /*forceShow*/) {}
};

}  // namespace vandrell
