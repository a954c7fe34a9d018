#include "ads/ad_placeholders.h"

#include <cmath>
#include <string>

#include "ads/ad_manager.h"

namespace vandrell {

namespace {

// Taps on the full-screen card close the advert, as the close button of a real one would.
class PlaceholderCloser : public Component {
 public:
  void OnClick() override {
    if (auto* network = dynamic_cast<SimulatedAdNetwork*>(&CurrentAdPlatform())) network->CloseFullScreen();
  }
};

SimulatedAdNetwork* Simulated() { return dynamic_cast<SimulatedAdNetwork*>(&CurrentAdPlatform()); }

const char* KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded:
      return N_("REWARDED VIDEO");
    case AdKind::RewardedInterstitial:
      return N_("REWARDED INTERSTITIAL");
    default:
      return N_("INTERSTITIAL");
  }
}

}  // namespace

Rect AdPlaceholders::BannerPixels(const SimulatedAdNetwork::VisibleBanner& banner, Vector2 screen, float dpi) {
  const float scale = dpi / 160;  // pixels per dp
  const float w = banner.size.fullWidth ? screen.x : static_cast<float>(banner.size.width) * scale;
  const float h = static_cast<float>(banner.size.height) * scale;
  const AdPlacement& at = banner.placement;
  if (at.useXY) return Rect(static_cast<float>(at.x) * scale, static_cast<float>(at.y) * scale, w, h);
  float x = (screen.x - w) / 2, y = 0;
  switch (at.position) {
    case AdScreenPosition::Top:
      break;
    case AdScreenPosition::Bottom:
      y = screen.y - h;
      break;
    case AdScreenPosition::TopLeft:
      x = 0;
      break;
    case AdScreenPosition::TopRight:
      x = screen.x - w;
      break;
    case AdScreenPosition::BottomLeft:
      x = 0;
      y = screen.y - h;
      break;
    case AdScreenPosition::BottomRight:
      x = screen.x - w;
      y = screen.y - h;
      break;
    case AdScreenPosition::Center:
      y = (screen.y - h) / 2;
      break;
  }
  return Rect(x, y, w, h);
}

void AdPlaceholders::Start() {
  GameObject* ui = gameObject().scene().Find("UI");
  if (!ui || !Simulated()) return;
  GameObject& root = gameObject().scene().CreateObject("AdPlaceholders");
  root.transform().SetParent(&ui->transform());
  root.AddComponent<UiPanel>().SetDepth(kDepth);
  root_ = &root;
  GameObject& card = MakeCard("FullScreenAdvert", Color(0.08f, 0.08f, 0.1f, 0.96f), 0);
  card.AddComponent<UiHitBox>();
  card.AddComponent<PlaceholderCloser>();
  GameObject& text = gameObject().scene().CreateObject("FullScreenAdvertText");
  text.transform().SetParent(&card.transform());
  auto& label = text.AddComponent<UiLabel>();
  label.SetFontSize(40);
  label.SetAlignment(TextAlignment::Center);
  label.SetDimensions(1000, 300);
  label.SetDepth(2);
  fullScreenLabel_ = &label;
  card.SetActive(false);
  fullScreen_ = &card;
}

GameObject& AdPlaceholders::MakeCard(const std::string& name, const Color& colour, int depth) {
  GameObject& card = gameObject().scene().CreateObject(name);
  card.transform().SetParent(&root_->transform());
  auto& sprite = card.AddComponent<UiSprite>();
  sprite.SetSpriteName("WhiteSquare");
  sprite.SetColor(colour);
  sprite.SetDepth(depth);
  sprite.SetDimensions(UiRoot::kDesignWidth, UiRoot::kDesignHeight);
  return card;
}

void AdPlaceholders::Update() {
  SimulatedAdNetwork* network = Simulated();
  if (!network || !root_ || !fullScreen_) return;
  const std::optional<SimulatedAdNetwork::Showing> showing = network->fullScreenShowing();
  fullScreen_->SetActive(showing.has_value());
  if (showing && fullScreenLabel_) {
    const int left = static_cast<int>(std::ceil(showing->secondsLeft));
    const std::string kind(Catalogue::Translate(KindName(showing->kind)));
    fullScreenLabel_->SetText(left > 0 ? Catalogue::Format("[b]ADVERT[/b] - placeholder {0}\n[sup]ends in {1} s[/sup]",
                                                           {kind, IntText(left)})
                                       : Catalogue::Format("[b]ADVERT[/b] - placeholder {0}\n[sup]tap to close[/sup]", {kind}));
  }
  PlaceBanners(*network);
}

void AdPlaceholders::PlaceBanners(SimulatedAdNetwork& network) {
  const std::vector<SimulatedAdNetwork::VisibleBanner> visible = network.visibleBanners();
  while (banners_.size() < visible.size()) {
    GameObject& card = MakeCard("BannerAdvert", Color(0.95f, 0.8f, 0.25f, 1), 1);
    GameObject& text = gameObject().scene().CreateObject("BannerAdvertText");
    text.transform().SetParent(&card.transform());
    auto& label = text.AddComponent<UiLabel>();
    label.SetText("[b]ADVERT[/b] - placeholder banner");
    label.SetAlignment(TextAlignment::Center);
    label.SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    label.SetDepth(3);
    banners_.push_back(&card);
  }
  UiRoot* root = root_->GetComponentInParent<UiRoot>();
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float dpi = AdManager::instance ? AdManager::instance->scrDPI : 160;
  for (size_t i = 0; i < banners_.size(); ++i) {
    GameObject* card = banners_[i].get();
    if (!card) continue;
    card->SetActive(i < visible.size() && root);
    if (i >= visible.size() || !root) continue;
    const Rect pixels = BannerPixels(visible[i], screen, dpi);
    const Vector2 centre = root->FromPixels(Vector2(pixels.x + pixels.width / 2, pixels.y + pixels.height / 2));
    card->transform().SetLocalPosition(Vector3(centre.x, centre.y, 0));
    const float units = root->pixelSizeAdjustment();
    card->GetComponent<UiSprite>()->SetDimensions(pixels.width * units, pixels.height * units);
    if (auto* label = card->GetComponentInChildren<UiLabel>()) label->SetDimensions(pixels.width * units, pixels.height * units);
  }
}

}  // namespace vandrell
