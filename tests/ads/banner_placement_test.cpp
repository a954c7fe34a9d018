#include "ads/banner_placement.h"

#include <gtest/gtest.h>

#include "ads/ad_fixture.h"

namespace vandrell {
namespace {

using SizeType = SquareBannerSelfPosition::BannerSizeType;

TEST(SmartBannerStripTest, TheStripIsFifteenPercentOfTheScreenBetween50And90Dp) {
  EXPECT_FLOAT_EQ(SmartBannerSizeMatch::StripHeightDp(400), 60);
  EXPECT_FLOAT_EQ(SmartBannerSizeMatch::StripHeightDp(200), 50);
  EXPECT_FLOAT_EQ(SmartBannerSizeMatch::StripHeightDp(800), 90);
}

class BannerPlacementTest : public test::AdTest {
 protected:
  void Ads(int width, int height, float dpi) {
    Screen::SetSize(width, height, dpi);
    MakeAds({}, {Floors({"banner"}), Floors({"square"})});
    StartAds();
    ads->scrDPI = dpi;
  }

  UiWidget& Panel() {
    GameObject& panel = Create("Panel");
    auto& widget = panel.AddComponent<UiWidget>();
    widget.SetDimensions(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return widget;
  }
};

TEST_F(BannerPlacementTest, TheContentStripTakesTheBannerHeightAt16By9And4By3) {
  struct Case {
    int width, height;
    float dpi;
    AdManager::AdPosition position;
    float edge;  // the anchor the strip gets
  };
  for (const Case& c : {Case{1920, 1080, 160, AdManager::AdPosition::Top, 1 - 90.0f / 1080},
                        Case{1024, 768, 320, AdManager::AdPosition::Bottom, 0.15f}}) {
    Restart();
    Ads(c.width, c.height, c.dpi);
    UiWidget& parent = Panel();
    GameObject& object = Create("Strip");
    object.SetActive(false);
    object.transform().SetParent(&parent.transform());
    auto& widget = object.AddComponent<UiWidget>();
    auto& strip = object.AddComponent<SmartBannerSizeMatch>();
    strip.adPosition = c.position;
    GameObject& offline = Create("Offline");
    strip.offlineAd = &offline;
    object.SetActive(true);
    const UiAnchor& moved = c.position == AdManager::AdPosition::Top ? widget.bottomAnchor : widget.topAnchor;
    EXPECT_NEAR(moved.relative, c.edge, 1e-5) << c.width << "x" << c.height;
    EXPECT_TRUE(offline.activeSelf());
    ads->LoadBannerAd(AdManager::BannerSizeType::SMARTBANNER, c.position, true, 0);
    Frames(5);
    EXPECT_FALSE(offline.activeSelf());
  }
}

TEST_F(BannerPlacementTest, ARectangleBecomesABannerRequestAt16By9And4By3) {
  struct Case {
    int width, height;
    float dpi;
    float left, top, w, h;  // the laid-out rectangle, fractions of the screen
    SizeType type;
    AdSize banner;
    int x, y;  // dp
    SizeType typeAfter;
  };
  // 310 × 260 dp at 1280 × 720: 300 × 250, centred 5 dp in from the left and 5 dp down.
  const Case cases[] = {
      {1280, 720, 160, 0.1f, 0.2f, 310.0f / 1280, 260.0f / 720, SizeType::LargestStandardBannerWhichFits,
       AdSize{300, 250}, 128 + 5, 144 + 5, SizeType::LargestStandardBannerWhichFits},
      // 200 × 80 dp at 4:3 and 320 dpi: the leaderboard does not fit, so a dynamic banner for good.
      {1024, 768, 320, 0.25f, 0.5f, 400.0f / 1024, 160.0f / 768, SizeType::ForceLEADERBOARD, AdSize{200, 80}, 128,
       192, SizeType::DynamicFillAvailableSpace},
  };
  for (const Case& c : cases) {
    Restart();
    Ads(c.width, c.height, c.dpi);
    UiWidget& panel = Panel();
    GameObject& object = Create("Square");
    object.SetActive(false);
    auto& widget = object.AddComponent<UiWidget>();
    widget.leftAnchor.Set(&panel.transform(), c.left, 0);
    widget.topAnchor.Set(&panel.transform(), 1 - c.top, 0);
    widget.SetDimensions(c.w * panel.width(), c.h * panel.height());
    auto& square = object.AddComponent<SquareBannerSelfPosition>();
    square.targetScreenPanel = &panel;
    square.bannerSizeType = c.type;
    object.SetActive(true);
    square.dpi = c.dpi;
    square.PlaceAndLoad();
    Frames(5);
    auto visible = net->visibleBanners();
    ASSERT_EQ(visible.size(), 1u) << c.width;
    EXPECT_EQ(visible[0].size, c.banner);
    EXPECT_EQ(visible[0].placement, (AdPlacement{AdScreenPosition::TopLeft, true, c.x, c.y}));
    EXPECT_EQ(square.bannerSizeType, c.typeAfter);
  }
}

TEST_F(BannerPlacementTest, TheMediumRectangleBoxIsSizedByTheDensity) {
  Ads(1280, 720, 320);
  GameObject& object = Create("Box");
  object.SetActive(false);
  auto& widget = object.AddComponent<UiWidget>();
  auto& box = object.AddComponent<BannerSelfPosition>();
  object.SetActive(true);
  EXPECT_GT(box.ScrDPI, 0);
  const float scale = box.ScrDPI / 160;
  EXPECT_FLOAT_EQ(widget.width(), std::round(300 * scale));
  EXPECT_FLOAT_EQ(widget.height(), std::round(250 * scale));
}

}  // namespace
}  // namespace vandrell
