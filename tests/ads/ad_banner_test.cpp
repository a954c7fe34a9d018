#include <gtest/gtest.h>

#include "ads/ad_fixture.h"
#include "ads/ad_placeholders.h"

namespace vandrell {
namespace {

using Size = AdManager::BannerSizeType;
using Position = AdManager::AdPosition;

class BannerTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    MakeAds({}, {Floors({"banner"}), Floors({"square"})});
  }
  std::vector<SimulatedAdNetwork::VisibleBanner> Visible() {
    Frames(5);
    return net->visibleBanners();
  }
  void LoadShownBanner() {
    StartAds();
    ads->LoadBannerAd(Size::BANNER, Position::Bottom, true, 0);
    ASSERT_EQ(Visible().size(), 1u);
  }
};

TEST_F(BannerTest, TwoOverlaysNeedTwoShowsAndThenRestoreTheEarlierState) {
  LoadShownBanner();
  ads->HideBannerAd(true);
  ads->HideBannerAd(true);
  EXPECT_TRUE(Visible().empty());
  EXPECT_EQ(ads->bannerOverlayDepth, 2);
  ads->ShowBannerAd(false);
  EXPECT_TRUE(Visible().empty());
  EXPECT_FALSE(ads->activeBannerWantedVisible);
  ads->ShowBannerAd(false);
  EXPECT_EQ(Visible().size(), 1u);
  EXPECT_TRUE(ads->activeBannerWantedVisible);
  EXPECT_EQ(ads->bannerOverlayDepth, 0);
}

TEST_F(BannerTest, AnOverlayOverAHiddenBannerKeepsItHiddenAfterwards) {
  LoadShownBanner();
  ads->HideBannerAd(false);
  ads->HideBannerAd(true);
  ads->ShowBannerAd(false);
  EXPECT_TRUE(Visible().empty());
}

TEST_F(BannerTest, AForcedShowIgnoresTheOverlays) {
  LoadShownBanner();
  ads->HideBannerAd(true);
  ads->HideBannerAd(true);
  ads->ShowBannerAd(true);
  EXPECT_EQ(Visible().size(), 1u);
  EXPECT_EQ(ads->bannerOverlayDepth, 0);
}

TEST_F(BannerTest, TheSameSizeMovesTheBannerAndANewSizeRequestsItAgainTenFramesLater) {
  LoadShownBanner();
  ads->LoadBannerAd(Size::BANNER, Position::Top, true, 0);
  auto visible = Visible();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].placement.position, AdScreenPosition::Top);
  EXPECT_EQ(net->loadRequests().size(), 1u);

  ads->LoadBannerAd(Size::MEDIUMRECTANGLE, Position::Top, true, 0);
  Frames(8);
  EXPECT_EQ(net->loadRequests().size(), 1u);
  EXPECT_TRUE(net->visibleBanners().empty());
  Frames(6);
  EXPECT_EQ(net->loadRequests().size(), 2u);
  visible = net->visibleBanners();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].size, (AdSize{300, 250}));
}

TEST_F(BannerTest, ASmartBannerAskedForBeforeStartUpLoadsWhereItWasAskedFor) {
  ads->mainPreloadBannerType = Size::SMARTBANNER;
  ads->CreateSlots();
  ads->LoadBannerAd(Size::SMARTBANNER, Position::Bottom, true, 0);
  EXPECT_TRUE(net->loadRequests().empty());
  StartAds();
  auto visible = Visible();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].placement.position, AdScreenPosition::Bottom);
}

TEST_F(BannerTest, AnInvalidSlotIsRefused) {
  StartAds();
  ads->LoadBannerAd(Size::BANNER, Position::Top, true, 2);
  EXPECT_TRUE(Logged(errors_, "2 is an invalid banner ref id"));
  EXPECT_TRUE(net->loadRequests().empty());
}

TEST_F(BannerTest, AFailedBannerRetriesWithTheRememberedPlacement) {
  net->SetRule("square", SimulatedAdRule{false, 0, 3, "No fill.", false});
  StartAds();
  ads->LoadBannerAd(300, 250, 10, 20, true, 1);
  Frames(4);
  EXPECT_EQ(net->loadRequests(), (std::vector<std::string>{"square"}));
  RunFor(10.5f);
  EXPECT_EQ(net->loadRequests().size(), 2u);
  net->SetRule("square", SimulatedAdRule{true, 0, 0, "", false});
  RunFor(22);
  auto visible = net->visibleBanners();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].placement, (AdPlacement{AdScreenPosition::TopLeft, true, 10, 20}));
}

}  // namespace
}  // namespace vandrell

namespace vandrell {
namespace {

TEST(AdPlaceholderTest, BannersAreDrawnWhereThePlatformWouldPutThem) {
  using Banner = SimulatedAdNetwork::VisibleBanner;
  const Vector2 screen(1280, 720);
  struct Case {
    Banner banner;
    float dpi;
    Rect pixels;
  };
  for (const Case& c : {Case{Banner{"b", AdSize{320, 50}, AdPlacement{AdScreenPosition::Bottom}}, 160,
                             Rect(480, 670, 320, 50)},
                        Case{Banner{"b", AdSize{0, 50, true}, AdPlacement{AdScreenPosition::Top}}, 160,
                             Rect(0, 0, 1280, 50)},
                        Case{Banner{"b", AdSize{300, 250}, AdPlacement{AdScreenPosition::TopLeft, true, 10, 20}}, 320,
                             Rect(20, 40, 600, 500)}}) {
    const Rect r = AdPlaceholders::BannerPixels(c.banner, screen, c.dpi);
    EXPECT_FLOAT_EQ(r.x, c.pixels.x);
    EXPECT_FLOAT_EQ(r.y, c.pixels.y);
    EXPECT_FLOAT_EQ(r.width, c.pixels.width);
    EXPECT_FLOAT_EQ(r.height, c.pixels.height);
  }
}

}  // namespace
}  // namespace vandrell
