#pragma once
// Draws what the simulated network shows as clearly labelled placeholder adverts in the UI: a
// full-screen card the player can tap away, and a box for each visible banner.

#include <vector>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

class AdPlaceholders : public Component {
 public:
  static constexpr int kDepth = 90;  // above every screen and popup

  void Start() override;
  void Update() override;

  // A banner's rectangle on the screen in pixels, top-left origin.
  static Rect BannerPixels(const SimulatedAdNetwork::VisibleBanner& banner, Vector2 screenPixels, float dpi);

 private:
  GameObject& MakeCard(const std::string& name, const Color& colour, int depth);
  void PlaceBanners(SimulatedAdNetwork& network);

  Ref<GameObject> root_;
  Ref<GameObject> fullScreen_;
  Ref<UiLabel> fullScreenLabel_;
  std::vector<Ref<GameObject>> banners_;
};

}  // namespace vandrell
