// House adverts against the real house-ad server on loopback: start-up, rotation, the image
// cache across runs, the download's aborts, and the displays.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ias_handler.h"
#include "house_ads_fixture.h"

namespace vandrell {
namespace {

using test::HouseAdsTest;

TEST_F(HouseAdsTest, StartsAfterTheStoreAndShowsOnlyGamesThePlayerHasNot) {
  IAS_Manager& manager = StartAndLoad();
  EXPECT_TRUE(manager.storeSupportsIAS);
  EXPECT_TRUE(Logged(infos_, "IAS Init [29] com.vandrell.policebike (")) << "start-up line";
  EXPECT_TRUE(Logged(infos_, "(4.json) - ImpLog[PASS] ClkLog[PASS]")) << "second-brand catalogue on Google Play";
  EXPECT_EQ(manager.jsonUrls, std::vector<std::string>{Url() + "/second/ad/4.json"});
  EXPECT_EQ(manager.installedApps,
            (std::vector<std::string>{"com.tamsel.citytraffic", "com.wendrixgames.offroadtrucks"}));
  EXPECT_EQ(PlayerPrefs::GetInt("IASTotalGamesLogged"), 1);

  // Through many rotations the four displays never show this game or an installed one, and
  // never the same game twice at once.
  for (int refresh = 0; refresh < 8; ++refresh) {
    std::vector<std::string> shown = Shown();
    for (const std::string& name : shown) {
      EXPECT_NE(name, "com.vandrell.policebike");
      EXPECT_NE(name, "com.tamsel.citytraffic");
      EXPECT_FALSE(name.empty());
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    const std::string before = IAS_Manager::GetAdPackageName(0, 1, 1);
    IAS_Manager::RefreshBanners(0, 1, false, nullptr);
    EXPECT_EQ(IAS_Manager::GetAdPackageName(0, 1, 0), before) << "the rotation moves on by one game";
    Settle(12);
  }
  // The images of slot 1 are cached in the data folder under their slot ids.
  for (const char* name : {"IAS_1c.png", "IAS_1d.png", "IAS_1e.png", "IAS_1f.png"})
    EXPECT_TRUE(std::filesystem::exists(CacheFolder() / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "IAS_1a.png")) << "this game's own advert is never fetched";
}

TEST_F(HouseAdsTest, OtherStoresReadTheirFileAndUnsupportedStoresStayQuiet) {
  IAS_Manager& amazon = StartAndLoad(AndroidStore::AmazonAppStore);
  EXPECT_EQ(amazon.jsonUrls, std::vector<std::string>{Url() + "/ad/2.json"});
  EXPECT_EQ(IAS_Manager::GetAdURL(0, 1, 0).rfind("amzn://apps/android?p=", 0), 0u);
  for (const std::string& name : Shown()) EXPECT_EQ(name.find("citytraffic"), std::string::npos) << name;

  Restart();
  WriteAttributes("HTC");
  const int requests = server_->catalogueRequests();
  IAS_Manager& htc = Create(AndroidStore::DistributionService);
  EXPECT_TRUE(RunUntil([&] { return Logged(infos_, "IAS not supported on the app store"); }));
  engine().RunFrames(30, 0.02f);
  EXPECT_FALSE(htc.storeSupportsIAS);
  EXPECT_EQ(server_->catalogueRequests(), requests);
  EXPECT_FALSE(IAS_Manager::IsAdReady(0, 1, 0));
  IAS_Manager::RefreshBanners(0, 1, true, nullptr);  // does nothing
}

TEST_F(HouseAdsTest, CachedImagesServeTheNextRunWithoutADownload) {
  offsets_ = {{1, 3}, {2, 2}};  // every advert's image, so rotating on needs nothing new
  StartAndLoad().OnApplicationQuit();
  const int images = server_->imageRequests();
  ASSERT_GE(images, 7);

  // Each run ends once its images are in place and nothing more is on its way.
  const auto nextRun = [&](const char* what, char16_t fresh) -> IAS_Manager& {
    Restart();
    errors_.clear();
    IAS_Manager& manager = Create();
    EXPECT_TRUE(RunUntil([&] {
      const AdData* advert = Advert(manager, 1, fresh);
      return manager.catalogueDownloadsCompleted > 0 && advert && advert->isTextureReady &&
             advert->lastUpdated == advert->newUpdateTime && IAS_Manager::IsAdReady(0, 1, 3) &&
             IAS_Manager::IsAdReady(0, 2, 1);
    })) << what;
    Settle();
    manager.OnApplicationQuit();
    return manager;
  };
  IAS_Manager& second = nextRun("unchanged", u'c');
  EXPECT_EQ(server_->imageRequests(), images) << "unchanged stamps read the cache files";
  // The catalogue stored by a run comes back with every image still to load.
  ASSERT_TRUE(second.LoadCachedCatalogue());
  for (const AdSlotData& slot : second.advertData[0].slotInts)
    for (const AdData& advert : slot.advert) EXPECT_FALSE(advert.isTextureReady) << char(advert.slotChar);

  server_->BumpUpdateTime("1c");
  nextRun("a newer stamp", u'c');
  EXPECT_EQ(server_->imageRequests(), images + 1) << "1c again for its new stamp";

  std::filesystem::remove(CacheFolder() / "IAS_1d.png");
  nextRun("a lost cache file", u'd');
  EXPECT_EQ(CountLogged(errors_, "IAS saved cached image missing!"), 1);
  EXPECT_EQ(server_->imageRequests(), images + 2) << "1d again for its lost file";
  EXPECT_TRUE(std::filesystem::exists(CacheFolder() / "IAS_1d.png"));
}

TEST_F(HouseAdsTest, ANewCatalogueKeepsTheRotationPosition) {
  IAS_Manager& manager = StartAndLoad();
  IAS_Manager::RefreshBanners(0, 1, false, nullptr);
  IAS_Manager::RefreshBanners(0, 1, false, nullptr);
  const int position = manager.FindSlot(0, 1)->lastSlotId;
  const std::string shown = IAS_Manager::GetAdPackageName(0, 1, 0);
  manager.DownloadCatalogueNow();
  ASSERT_TRUE(RunUntil([&] { return manager.catalogueDownloadsCompleted == 2; }));
  EXPECT_EQ(manager.FindSlot(0, 1)->lastSlotId, position);
  EXPECT_EQ(IAS_Manager::GetAdPackageName(0, 1, 0), shown);
  EXPECT_TRUE(IAS_Manager::IsAdReady(0, 1, 0)) << "unchanged images stay ready";
}

TEST_F(HouseAdsTest, EveryDownloadAbortKeepsTheCatalogueInUse) {
  IAS_Manager& manager = StartAndLoad();
  const AdCatalogue inUse = manager.advertData;
  struct Abort {
    std::string body;
    int status;
    std::string report;
  };
  const std::string oversized = "{\"slots\": [" + std::string(IAS_Manager::kMaxCatalogueBytes, ' ') + "]}";
  const Abort aborts[] = {
      {"{}", 500, "IAS JSON download error - HTTP/1.1 500"},
      {"<html>There was an error</html>", 200, "IAS JSON download error! Serverside system error!"},
      {"", 200, "IAS JSON download error! Empty JSON!"},
      {"{\"slots\": [", 200, "IAS JSON data invalid - "},
      {"null", 200, "IAS temp advert data null!"},
      {"[1, 2]", 200, "IAS temp advert data null!"},
      {"{\"other\": 1}", 200, "IAS temp advert data no slots!"},
      {"{\"slots\": []}", 200, "IAS temp advert data no slots!"},
      {R"({"slots": [{"slotid": "1a", "active": true}, {"slotid": "b"}]})", 200,
       "IAS failed to parse slot int from 'b'"},
      {R"({"slots": [{"slotid": "1ab"}]})", 200, "IAS failed to parse slot char from '1ab'"},
      {oversized, 200, "IAS JSON download error! Catalogue larger than"},
      // Past the catalogue's own transfer cap the download stops before the body is all in.
      {std::string(2 * HttpRequest::kCatalogueBytes, ' '), 200, "IAS JSON download error - Response larger than 1048576 bytes"},
      {std::string(100000, '['), 200, "IAS JSON data invalid - nested deeper than"},
  };
  for (const Abort& abort : aborts) {
    server_->SetCatalogueOverride(4, abort.body, abort.status);
    errors_.clear();
    manager.DownloadCatalogueNow();
    EXPECT_TRUE(RunUntil([&] { return Logged(errors_, abort.report); })) << abort.report;
    engine().RunFrames(3, 0.02f);
    EXPECT_EQ(manager.catalogueDownloadsCompleted, 1) << abort.report;
    EXPECT_EQ(manager.advertData, inUse) << abort.report;
  }
  // Nobody listening, and a server whose certificate nobody vouched for.
  server_->SetCatalogueOverride(4, std::nullopt);
  HouseAdServer rogue({certs_.rogueCert(), certs_.rogueKey()});
  const int roguePort = rogue.Start();
  ASSERT_GT(roguePort, 0);
  for (const std::string& url : {std::string("https://127.0.0.1:1/ad/4.json"),
                                 "https://127.0.0.1:" + std::to_string(roguePort) + "/second/ad/4.json"}) {
    manager.jsonUrls = {url};
    errors_.clear();
    manager.DownloadCatalogueNow();
    EXPECT_TRUE(RunUntil([&] { return Logged(errors_, "IAS JSON download error - "); })) << url;
    EXPECT_EQ(manager.advertData, inUse) << url;
  }
  EXPECT_EQ(rogue.catalogueRequests(), 0) << "the handshake fails before any request";
  // Without internet nothing is asked at all.
  Http::SetReachabilityOverride(false);
  const int requests = server_->catalogueRequests();
  manager.jsonUrls = {Url() + "/second/ad/4.json"};
  manager.DownloadCatalogueNow();
  engine().RunFrames(20, 0.02f);
  EXPECT_EQ(server_->catalogueRequests(), requests);
}

TEST_F(HouseAdsTest, ADisplayShowsItsAdvertAndOpensItsStorePage) {
  IAS_Manager& manager = StartAndLoad();
  GameObject& ui = SessionTest::Create("UI");
  ui.AddComponent<UiRoot>();
  if (!UiSystem::Current()) engine().AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
  GameObject& display = SessionTest::Create("Display");
  display.SetActive(false);
  display.transform().SetParent(&ui.transform());
  display.AddComponent<UiTexture>();
  auto& handler = display.AddComponent<IAS_Handler>();
  handler.adOffset = 2;
  display.SetActive(true);
  ASSERT_TRUE(handler.isTextureAssigned);
  EXPECT_TRUE(display.GetComponent<UiTexture>()->hasImage());
  EXPECT_EQ(handler.activePackageName, IAS_Manager::GetAdPackageName(0, 1, 2));
  EXPECT_EQ(handler.activeUrl, "https://play.google.com/store/apps/details?id=" + handler.activePackageName + "&hl=en");
  handler.OnClick();
  handler.OnControllerSelect();
  EXPECT_EQ(opened_, (std::vector<std::string>{handler.activeUrl, handler.activeUrl}));

  // Keeps its advert through a rotation, until the displays are told to pick again.
  const std::string first = handler.activePackageName;
  IAS_Manager::RefreshBanners(0, 1, false, nullptr);
  engine().RunFrames(12, 0.02f);
  EXPECT_EQ(handler.activePackageName, first);
  IAS_Manager::RefreshBanners(0, 1, true, nullptr);
  EXPECT_EQ(handler.activePackageName, IAS_Manager::GetAdPackageName(0, 1, 2));
  EXPECT_NE(handler.activePackageName, first);
  (void)manager;
}

}  // namespace
}  // namespace vandrell
