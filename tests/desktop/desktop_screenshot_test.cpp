// Renders the desktop overlays in the running game, for a person to look at: the pictures stay
// in the build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ads/ad_manager.h"
#include "content/game_scene.h"
#include "camera/camera_manager.h"
#include "desktop/desktop_keys.h"
#include "economy/collectable_manager.h"
#include "desktop/minimap.h"
#include "economy/vehicle_manager.h"
#include "pickup_ride.h"
#include "platform/desktop/front_end.h"
#include "support/front_end.h"
#include "support/temp_folder.h"
#include "platform/engine.h"
#include "platform/input/scripted_input.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "platform/services/native/desktop_parts.h"
#include "services/screenshot_manager.h"
#include "ui/button_actions.h"
#include "ui/ingame_message_manager.h"
#include "ui/message_popup_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Screen = ScreenManager::ScreenType;

class DesktopScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A save of its own: the rides here collect and pay, and a shared one would run dry.
    SetPersistentDataPath(data.path());
    PlayerPrefs::Open(data / "prefs.sqlite");
    ASSERT_TRUE(InstallDesktopBackends(engine, eng::test::TestFrontEnd(FrontEndMode::Offscreen)));
    BuildGameScene(engine);
    AdManager::instance->isGrantedPersonalisation = true;
    engine.RunFrames(3, 1.0f / 60);
    std::filesystem::create_directories(VANDRELL_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine.Shutdown();
    PlayerPrefs::Close();
    SetPersistentDataPath({});
  }

  Image Keep(const std::string& name) {
    engine.RunFrames(2, 1.0f / 60);
    Image frame;
    ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
    engine.StepFrame(1.0f / 60);
    EXPECT_GT(frame.width, 0) << name;
    EXPECT_TRUE(Png::Write(std::string(VANDRELL_SCREENSHOT_DIR) + "/" + name + ".png", frame));
    return frame;
  }
  // The brightest channel of a pixel (origin top-left), 0..255.
  static int Brightness(const Image& image, Vector2 pixel) {
    const size_t at = (size_t(pixel.y) * size_t(image.width) + size_t(pixel.x)) * 4;
    if (image.empty() || at + 2 >= image.rgba.size()) return -1;
    return std::max({int(image.rgba[at]), int(image.rgba[at + 1]), int(image.rgba[at + 2])});
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) engine.StepFrame(1.0f / 60);
    return done();
  }

  // The widget's rectangle on the frame, pixels from the top-left.
  Rect PixelsOf(const UiWidget& widget) {
    const UiRoot* root = engine.scene().FindObjectOfType<UiRoot>();
    const Matrix4x4 toRoot = root->transform().worldToLocalMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& corner : *widget.worldCorners()) {
      const Vector3 local = toRoot.MultiplyPoint3x4(corner);
      const Vector2 p = root->ToPixels({local.x, local.y});
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }

  eng::test::TempFolder data;
  Engine engine;
};

TEST_F(DesktopScreenshotTest, SettingsAndControlsOverTheGarageAndTheRide) {
  OpenOverlayScreen(static_cast<int>(Screen::Settings));
  Keep("settings");
  OpenOverlayScreen(static_cast<int>(Screen::Controls));
  Keep("controls");
  ScreenManager::instance->Back();
  EXPECT_TRUE(ScreenManager::instance->IsScreenTopmostActive(Screen::BikeSelect));

  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  ASSERT_TRUE(RunUntil([] { return ScreenManager::instance->IsIngame(); }, 900));
  // Riding on the keyboard: the touch controls step aside for the corner map.
  ScriptedInput::Current()->SetKey(KeyCode::W, true);
  engine.RunFrames(90, 1.0f / 60);
  const Image ride = Keep("ride_minimap");
  Minimap* map = engine.scene().FindObjectsOfType<Minimap>().front();
  EXPECT_GT(map->markCount(), 0);

  // The corner map lies under a dialog: the dialog's dimmer darkens the player's arrow.
  GameObject* area = FindUiObject(engine.scene(), "MinimapArea");
  ASSERT_NE(area, nullptr);
  const UiCorners corners = *area->GetComponent<UiWidget>()->worldCorners();
  const UiRoot* root = engine.scene().FindObjectOfType<UiRoot>();
  const Vector3 centre = root->transform().worldToLocalMatrix().MultiplyPoint3x4((corners[0] + corners[2]) * 0.5f);
  const Vector2 middle = root->ToPixels({centre.x, centre.y});
  ASSERT_GT(Brightness(ride, middle), 200) << "the player's arrow sits in the middle of the corner map";
  MessagePopupManager::Instance->ShowMessage("COMING SOON!", "MAP NOT YET AVAILABLE!\nCOMING SOON IN AN UPDATE!");
  const Image dialog = Keep("ride_dialog");
  EXPECT_LT(Brightness(dialog, middle), Brightness(ride, middle) / 2) << "the dialog covers the map";
  MessagePopupManager::Instance->CleanupStoredFunctions();
  map->mode = Minimap::Mode::Full;
  Keep("full_map");
}

// A donut's beacon stands out from 100 metres: the same view with and without it differs in a
// column of pixels.
TEST_F(DesktopScreenshotTest, ADonutsBeaconReadsFromAHundredMetres) {
  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  ASSERT_TRUE(RunUntil([] { return ScreenManager::instance->IsIngame(); }, 900));
  engine.RunFrames(10, 1.0f / 60);
  CameraManager& cameras = *CameraManager::Instance;
  cameras.SetEnabled(false);
  Transform& eye = cameras.MainCamera->transform();
  CollectableManager& collectables = *CollectableManager::instance;
  int tried = 0, seen = 0;
  for (int id : collectables.spawnedCollectables) {
    const CollectableData& entry = collectables.collectables[size_t(id)];
    if (entry.type != CollectableType::Donut || !entry.spawnedObj || tried >= 8) continue;
    ++tried;
    const Vector3 at = entry.spawnedObj->transform().position();
    const Vector3 from = at + Vector3(0, 30, -95);  // 100 m off, above the traffic
    eye.SetPositionAndRotation(from, Quaternion::LookRotation(at + Vector3(0, 6, 0) - from));
    Transform* beacon = entry.spawnedObj->transform().FindDeep("Beacon");
    ASSERT_NE(beacon, nullptr);
    const Image lit = Keep("beacon_" + std::to_string(tried));
    beacon->gameObject().SetActive(false);
    const Image dark = Keep("beacon_off");
    beacon->gameObject().SetActive(true);
    int changed = 0;
    for (float y = 0; y < float(lit.height); ++y)
      for (float x = float(lit.width) * 0.4f; x < float(lit.width) * 0.6f; ++x)
        changed += std::abs(Brightness(lit, {x, y}) - Brightness(dark, {x, y})) > 30;
    if (changed > 150) ++seen;
  }
  EXPECT_GT(tried, 0);
  EXPECT_GT(seen, 0) << "no beacon of " << tried << " donuts stood out from 100 m";
}

// Riding into a donut puts what it gave on the frame: the message line, in the ride's own words.
TEST_F(DesktopScreenshotTest, ADonutRiddenIntoShowsWhatItGave) {
  SaveDataManager::Instance->PlayerAnalytics.hasHadRatePopup = true;
  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  ASSERT_TRUE(RunUntil([] { return ScreenManager::instance->IsIngame(); }, 900));
  TrafficLaneManager::Instance->DespawnAllTraffic();
  BikeControl& bike = *VehicleManager::Instance->GetActiveVehicle()->BikeControl;
  test::PickupPass pass;
  const int donut = test::PickupByTheRoad(CollectableType::Donut, 0, bike.transform().position(), pass);
  ASSERT_GE(donut, 0);
  test::PlaceBeforePickup(bike, pass);
  engine.RunFrames(30, 1.0f / 60);
  ScriptedInput::Current()->SetKey(KeyCode::W, true);
  CollectableManager& collectables = *CollectableManager::instance;
  const Vector3 at = collectables.collectables[size_t(donut)].spawnPosition;
  ASSERT_TRUE(RunUntil([&] { return Vector3::Distance(bike.transform().position(), at) < 12; }, 8 * 60));
  Keep("ride_pickup_ahead");  // the donut at the pavement's edge, just up the kerb lane
  ASSERT_TRUE(RunUntil([&] { return collectables.HasCollectableBeenCollected(donut); }, 8 * 60));
  ScriptedInput::Current()->SetKey(KeyCode::W, false);
  // The message says how many of the city's donuts are in; an announcement of an affordable
  // bike may stand before it.
  IngameMessageManager& messages = *IngameMessageManager::Instance;
  const std::string said = std::to_string(collectables.GetTotalCollected(CollectableType::Donut, 0)) + "/" +
                           std::to_string(collectables.GetTotalAvailable(CollectableType::Donut, 0)) +
                           " Donuts in this map!\n[sup][FFFFFFAA]Earned +7,500 cash![-][/sup]";
  ASSERT_TRUE(RunUntil([&] { return messages.MessageLabel->text() == said; }, 8 * 60));
  engine.RunFrames(75, 1.0f / 60);  // past the fade-in
  // The same still frame with and without the message differs above the bike only.
  Time::SetTimeScale(0);
  const Image shown = Keep("ride_pickup_message");
  messages.MessageContainer->gameObject().SetActive(false);
  const Image hidden = Keep("ride_pickup_message_off");
  messages.MessageContainer->gameObject().SetActive(true);
  Time::SetTimeScale(1);
  int above = 0, below = 0;
  for (float y = 0; y < float(shown.height); ++y)
    for (float x = 0; x < float(shown.width); ++x) {
      if (std::abs(Brightness(shown, {x, y}) - Brightness(hidden, {x, y})) <= 40) continue;
      if (y < float(shown.height) * 0.5f) ++above;
      else ++below;
    }
  EXPECT_GT(above, 3000) << "the message is drawn in the upper half, clear of the bike";
  EXPECT_LT(below, 100);
}

// The ride's photo button saves the picture and says where in a toast over the game.
TEST_F(DesktopScreenshotTest, ThePhotoInTheRideIsSavedAndTheToastSaysWhere) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vandrell-photo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  SetPersistentDataPath(folder.string());
  SetHelperLibrary(MakeDesktopHelperLibrary());
  ScreenshotManager* photos = ScreenshotManager::Instance;
  ASSERT_NE(photos, nullptr);
  GameManager::Instance->SetMap(0);
  GameManager::Instance->EnterGame();
  ASSERT_TRUE(RunUntil([] { return ScreenManager::instance->IsIngame(); }, 900));
  engine.RunFrames(30, 1.0f / 60);
  const Image before = Keep("ride_before_photo");
  ASSERT_TRUE(button_actions::RunGarageAction(ButtonHandler::ButtonType::BikeCustomiseShare));
  const desktop_helper::DesktopToasts* toasts = desktop_helper::CurrentDesktopToasts();
  ASSERT_NE(toasts, nullptr);
  ASSERT_TRUE(RunUntil([&] { return toasts->visible(); }, 60));
  EXPECT_EQ(toasts->text().rfind("Photo saved to " + folder.string(), 0), 0u) << toasts->text();
  const Image after = Keep("ride_photo_toast");
  // The toast's box and text change the band above the bottom edge.
  int changed = 0;
  for (float y = 640; y < 665; ++y)
    for (float x = 300; x < 980; ++x) changed += std::abs(Brightness(after, {x, y}) - Brightness(before, {x, y})) > 40;
  EXPECT_GT(changed, 5000) << "the toast is drawn";
  SetHelperLibrary(MakeAbsentHelperLibrary());
  SetPersistentDataPath(data.path());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandrell
