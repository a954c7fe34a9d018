// What the house-ad server sends is not trusted: names that would leave the cache folder,
// links that are not store pages, and images that are not pictures change nothing on disk.
#include <gtest/gtest.h>

#include "ads/ias_catalogue.h"
#include "house_ads_fixture.h"

namespace vandrell {
namespace {

using test::HouseAdsTest;

std::string Entry(const std::string& slotId, const std::string& adUrl, const std::string& imgUrl) {
  return R"({"slotid": ")" + slotId + R"(", "updatetime": 5, "active": true, "adurl": ")" + adUrl +
         R"(", "imgurl": ")" + imgUrl + R"("})";
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

TEST_F(HouseAdsTest, HostileCatalogueEntriesAreRefusedAndWriteNothing) {
  const std::string play = "https://play.google.com/store/apps/details?id=com.wendrixgames.";
  const std::string images = Url() + "/uploads/adverts/";
  server_->SetImageOverride("notapicture.png", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
  Image wide;
  wide.width = IAS_Manager::kMaxImageSide + 1;
  wide.height = 1;
  wide.rgba.assign(size_t(wide.width) * 4, 200);
  server_->SetImageOverride("toowide.png", Png::Encode(wide));
  const std::string catalogue = R"({"slots": [)" +
                                Entry("1a", play + "good", images + "skycourier.png") + "," +
                                Entry("1b", "javascript:alert(1)", images + "desertrally.png") + "," +
                                Entry("1c", "file:///etc/passwd", images + "snowpatrol.png") + "," +
                                Entry("1d", play + "evil", images + "../../../evil.png") + "," +
                                Entry("1e", play + "script", images + "poster.sh") + "," +
                                Entry("1f", play + "local", "file:///uploads/adverts/x.png") + "," +
                                Entry("2a", play + "garbage", images + "notapicture.png") + "," +
                                Entry("2b", play + "wide", images + "toowide.png") + "]}";
  server_->SetCatalogueOverride(4, catalogue);
  IAS_Manager& manager = Create();
  manager.maxOffsetAds = {{1, 5}, {2, 0}};
  const auto badPictures = [&] { return CountLogged(errors_, "IAS image download error - not a readable picture"); };
  ASSERT_TRUE(RunUntil([&] {
    return manager.catalogueDownloadsCompleted == 1 && IAS_Manager::IsAdReady(0, 1, 0) && badPictures() == 1;
  }));
  // A failed image ends its slot's preload; the next rotation tries the other one.
  IAS_Manager::RefreshBanners(0, 2, false, nullptr);
  ASSERT_TRUE(RunUntil([&] { return badPictures() == 2; }));
  Settle();

  for (const char* refusal : {"IAS refused store link 'javascript:alert(1)'", "IAS refused store link 'file:///etc/passwd'",
                              "IAS refused image url '"})
    EXPECT_TRUE(Logged(errors_, refusal)) << refusal;
  // Of slot 1 only the good advert stays in the rotation; no bad picture becomes ready.
  const AdSlotData* slot = manager.FindSlot(0, 1);
  ASSERT_NE(slot, nullptr);
  for (const AdData& advert : slot->advert) {
    const bool good = advert.slotChar == u'a';
    EXPECT_EQ(advert.isTextureReady, good) << char(advert.slotChar);
    EXPECT_EQ(advert.isActive, good) << char(advert.slotChar);
  }
  for (const AdData& advert : manager.FindSlot(0, 2)->advert) EXPECT_FALSE(advert.isTextureReady);
  for (int offset = 0; offset < 6; ++offset) {
    const std::string url = IAS_Manager::GetAdURL(0, 1, offset);
    if (IAS_Manager::IsAdReady(0, 1, offset)) {
      EXPECT_EQ(url, play + "good");
    }
  }
  for (const std::filesystem::path& file : FilesIn(folder_)) {
    const std::string name = file.filename().string();
    if (name.rfind("IAS_", 0) != 0) continue;
    EXPECT_EQ(ias::CacheFileName(name.substr(4)), name) << "slot id and picture extension only: " << file;
    EXPECT_EQ(file.parent_path(), CacheFolder()) << "posters are a cache: " << file;
  }
  EXPECT_TRUE(std::filesystem::exists(CacheFolder() / "IAS_1a.png"));
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "IAS_2a.png"));
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "IAS_2b.png"));
  EXPECT_FALSE(std::filesystem::exists(folder_.parent_path() / "evil.png"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "evil.png"));

  // A slot id that would be a path abandons the refresh, like any malformed id.
  server_->SetCatalogueOverride(4, R"({"slots": [)" + Entry("1/a", play + "good", images + "skycourier.png") + "]}");
  const AdCatalogue inUse = manager.advertData;
  manager.DownloadCatalogueNow();
  EXPECT_TRUE(RunUntil([&] { return Logged(errors_, "IAS refused slot id '1/a'"); }));
  EXPECT_EQ(manager.advertData, inUse);

  // Taps never open anything but store pages.
  EXPECT_FALSE(IAS_Manager::OpenStoreLink("javascript:alert(1)"));
  EXPECT_FALSE(IAS_Manager::OpenStoreLink("file:///etc/passwd"));
  EXPECT_TRUE(IAS_Manager::OpenStoreLink(play + "good"));
  EXPECT_EQ(opened_, std::vector<std::string>{play + "good"});
}

// Update times outside int64's range read as zero instead of reaching an undefined conversion.
TEST_F(HouseAdsTest, UpdateTimesPastInt64ReadAsZero) {
  const std::string play = "https://play.google.com/store/apps/details?id=com.wendrixgames.";
  const std::string images = Url() + "/uploads/adverts/";
  const std::string stamp = "\"updatetime\": 5";
  std::string entry = Entry("1a", play + "good", images + "skycourier.png");
  entry.replace(entry.find(stamp), stamp.size(), "\"updatetime\": 1e300");
  std::string second = Entry("1b", play + "other", images + "skycourier.png");
  second.replace(second.find(stamp), stamp.size(), "\"updatetime\": -1e19");
  server_->SetCatalogueOverride(4, R"({"slots": [)" + entry + "," + second + "]}");
  IAS_Manager& manager = Create();
  ASSERT_TRUE(RunUntil([&] { return manager.catalogueDownloadsCompleted == 1; }));
  const AdSlotData* slot = manager.FindSlot(0, 1);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->advert.size(), 2u);
  for (const AdData& advert : slot->advert) EXPECT_EQ(advert.newUpdateTime, 0) << char(advert.slotChar);
}

}  // namespace
}  // namespace vandrell
