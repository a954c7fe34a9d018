// The bike photo with the real renderer: the framed part of the drawn screen lands in the data
// folder under the trusted time and goes to the share sheet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "ads/personalisation_manager.h"
#include "content/game_scene.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "services/jar_loader.h"
#include "services/screenshot_manager.h"
#include "services/secure_time_manager.h"
#include "share_recorder.h"
#include "ui/button_handler.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

constexpr int64_t kTime = 1767225600;
constexpr float kFrame = 1.0f / 60;

class PhotoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (std::filesystem::temp_directory_path() / "vandrell-photo-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder_.data()));
    SetPersistentDataPath(folder_);
    PlayerPrefs::Open(std::filesystem::path(folder_) / "prefs.sqlite");
    FrontEndOptions options;
    options.mode = FrontEndMode::Offscreen;
    options.dataDir = eng::ContentFolder().string();
    ASSERT_TRUE(InstallDesktopBackends(engine, options));
    auto library = std::make_unique<test::ShareRecorder>();
    recorder = library.get();
    SetHelperLibrary(std::move(library));
    JarLoader::Reset();
    logListener_ = Log::AddListener([this](LogType, std::string_view message, std::string_view) {
      lines.emplace_back(message);
    });
    BuildGameScene(engine);
    engine.RunFrames(5, kFrame);
    photos = ScreenshotManager::Instance;
    ASSERT_NE(photos, nullptr);
    ASSERT_NE(photos->screenshotOverlay.get(), nullptr) << "the photo frame is wired";
  }
  void TearDown() override {
    Log::RemoveListener(logListener_);
    engine.Shutdown();
    // The shutdown dropped the ad work posted at it while the simulated network still stands.
    SetHelperLibrary(nullptr);
    JarLoader::Reset();
    PlayerPrefs::Close();
    SetPersistentDataPath({});
    std::filesystem::remove_all(folder_);
  }

  // Presses the photo button the way the workshop's does, at a fixed trusted time.
  void TakePhoto() {
    SecureTimeManager::instance->currentTimestamp = kTime;
    SecureTimeManager::instance->currentSubTimestamp = 0;
    GameObject& button = engine.scene().CreateObject("PhotoButton");
    auto& handler = button.AddComponent<ButtonHandler>();
    handler.ButtonActionType = ButtonHandler::ButtonType::BikeCustomiseShare;
    handler.CallEvent();
    engine.scene().Destroy(&button);
  }
  bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // With the data folder chosen, photos go to its pictures folder, never loose beside the saves.
  std::filesystem::path Photo() const {
    return std::filesystem::path(folder_) / "pictures" / ("SharePhoto_" + std::to_string(kTime) + ".png");
  }

  Engine engine;
  test::ShareRecorder* recorder = nullptr;
  ScreenshotManager* photos = nullptr;
  std::vector<std::string> lines;

 private:
  std::string folder_;
  int logListener_ = 0;
};

TEST_F(PhotoTest, TheFramedScreenIsSavedUnderTheTrustedTimeAndShared) {
  const ScreenshotManager::Region frame = photos->OverlayRegion();
  ASSERT_EQ(frame, (ScreenshotManager::Region{20, 90, 880, 540})) << "the 880 x 540 frame on a 1280 x 720 screen";
  // Past the consent screen, to the bike in the garage.
  PersonalisationManager::instance->OnContinueButtonClicked();
  engine.RunFrames(30, kFrame);
  TakePhoto();
  engine.RunFrames(6, kFrame);

  EXPECT_TRUE(Logged("Creating screenshot of region: x: 20, y: 90, width: 880, height: 540"));
  const std::string path = Photo().string();
  EXPECT_TRUE(Logged("Saved to " + path));
  ASSERT_TRUE(std::filesystem::exists(path));
  const Image photo = Png::Read(path);
  ASSERT_EQ(photo.width, 880);
  ASSERT_EQ(photo.height, 540);
  std::set<uint32_t> colours;
  for (int y = 0; y < photo.height; y += 7)
    for (int x = 0; x < photo.width; x += 7) {
      const Color32 c = photo.GetPixel(x, y);
      colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
      ASSERT_EQ(c.a, 255);
    }
  EXPECT_GT(colours.size(), 20u) << "the screen as drawn, not a blank picture";
  const Color32 edge = photo.GetPixel(photo.width / 2, 2);
  EXPECT_GT(edge.r, 200) << "the photo frame shows while the photo is taken";
  EXPECT_FALSE(photos->screenshotOverlay->activeSelf()) << "and is hidden again afterwards";
  // Kept for a person to look at.
  std::filesystem::create_directories(VANDRELL_SCREENSHOT_DIR);
  std::filesystem::copy_file(path, std::string(VANDRELL_SCREENSHOT_DIR) + "/share_photo.png",
                             std::filesystem::copy_options::overwrite_existing);

  EXPECT_EQ(recorder->scanned, std::vector<std::string>{path});
  ASSERT_EQ(recorder->shares.size(), 1u);
  const ShareIntent& share = recorder->shares[0];
  EXPECT_EQ(share.type, "image/png");
  EXPECT_EQ(share.chooserTitle, "Share Via");
  EXPECT_EQ(share.subject, "Vandrell");
  EXPECT_EQ(share.streamPath, path);
  EXPECT_EQ(share.text,
            "Check out my bike in Vandrell!\nBike customisation, upgrades, stunts and tons of collectables to find "
            "around the multiple cities to explore!\n\nPlay for free - https://vandrell.example/play");

  // A second photo in the same trusted second takes the same name and replaces the first.
  const auto firstWrite = std::filesystem::last_write_time(path);
  TakePhoto();
  engine.RunFrames(6, kFrame);
  EXPECT_EQ(recorder->shares.size(), 2u);
  EXPECT_GE(std::filesystem::last_write_time(path), firstWrite);
  size_t photosSaved = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Photo().parent_path()))
    photosSaved += entry.path().filename().string().rfind("SharePhoto_", 0) == 0;
  EXPECT_EQ(photosSaved, 1u);
}

TEST_F(PhotoTest, WithoutThePermissionThePlayerIsAskedFirst) {
  recorder->granted = false;
  MessagePopupManager& popup = *MessagePopupManager::Instance;
  TakePhoto();
  engine.RunFrames(2, kFrame);
  ASSERT_TRUE(popup.isOpen());
  EXPECT_EQ(popup.TitleLabel->text(), "STORAGE PERMISSION NEEDED");
  // Refused in the system dialog: asked again on the next frame.
  popup.OnYesClick();
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(recorder->permissionRequests, 1);
  EXPECT_TRUE(popup.isOpen());
  // Cancelled: no photo, no share.
  popup.OnNoClick();
  engine.RunFrames(6, kFrame);
  EXPECT_FALSE(std::filesystem::exists(Photo()));
  EXPECT_TRUE(recorder->shares.empty());
  // Allowed: the photo is taken after all.
  recorder->grantOnRequest = true;
  TakePhoto();
  engine.RunFrames(2, kFrame);
  popup.OnYesClick();
  engine.RunFrames(8, kFrame);
  EXPECT_TRUE(std::filesystem::exists(Photo()));
  EXPECT_EQ(recorder->shares.size(), 1u);
}

TEST_F(PhotoTest, WithoutTheHelperLibraryThePhotoIsOnlySaved) {
  SetHelperLibrary(MakeAbsentHelperLibrary());
  TakePhoto();
  engine.RunFrames(6, kFrame);
  EXPECT_FALSE(MessagePopupManager::Instance->isOpen()) << "no permission to ask for";
  EXPECT_TRUE(std::filesystem::exists(Photo()));
}

}  // namespace
}  // namespace vandrell
