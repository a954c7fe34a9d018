// Renders the game's screens with the real renderer: every screen that shows a banner keeps its
// controls clear of it at 16:9, 4:3 and 21:9, and the consent screen says what its switch says.
// The pictures stay in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/temp_folder.h"
#include "ads/ad_placeholders.h"
#include "ads/ad_setup.h"
#include "ads/banner_placement.h"
#include "ads/ias_handler.h"
#include "ads/ias_manager.h"
#include "ads/personalisation_manager.h"
#include "house_ads_fixture.h"
#include "platform/desktop/front_end.h"
#include "platform/engine.h"
#include "ui/button_handler.h"
#include "ui/game_screens.h"
#include "ui/message_popup_manager.h"
#include "ui/misc_ui_manager.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Placement = ScreenManager::SmartAdPositions;

struct Shape {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The game's interface and adverts, rendered offscreen at one window shape.
class AdScreensTest : public eng::test::TempDataFolder {
 protected:
  void Start(Shape shape) {
    PlayerPrefs::Open(folder_ / "prefs.sqlite");
    engine_ = std::make_unique<Engine>();
    FrontEndOptions options;
    options.mode = FrontEndMode::Offscreen;
    options.width = shape.width;
    options.height = shape.height;
    options.dataDir = eng::ContentFolder().string();
    ASSERT_TRUE(InstallDesktopBackends(*engine_, options)) << "the offscreen GL driver must start";
    engine_->AddSystem(std::make_unique<UiSystem>(eng::ContentFolder().string()));
    GameObject& managers = engine_->scene().CreateObject("Managers");
    managers.AddComponent<ScreenManager>();
    managers.AddComponent<MessagePopupManager>();
    managers.AddComponent<MiscUIManager>();
    ads_ = &AddAdverts(managers);
    consent_ = &managers.AddComponent<PersonalisationManager>();
    ui_ = BuildGameScreens(engine_->scene(), GameScreensFolder());
    ASSERT_NE(ui_, nullptr);
    folder = std::filesystem::path(VANDRELL_SCREENSHOT_DIR) / shape.name();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(RunUntil([&] { return ads_->isAdsInitialized; })) << "the simulated network starts";
  }

  void TearDown() override {
    if (engine_) engine_->Shutdown();
    engine_.reset();
    SetAdPlatform(nullptr);
    TempDataFolder::TearDown();
  }

  // Frames with real time passing, for the simulated network's delays.
  bool RunUntil(const std::function<bool()>& done) { return eng::test::StepFramesUntil(*engine_, done, 1.0f / 60); }

  void Shoot(const std::string& name) {
    engine_->RunFrames(2, 1.0f / 60);
    Image frame;
    ScreenCapture::RequestFrame([&](const Image& image) { frame = image; });
    engine_->StepFrame(1.0f / 60);
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(Png::Write((folder / (name + ".png")).string(), frame));
  }

  // A widget's rectangle on the screen in pixels, top-left origin.
  Rect PixelRect(const UiWidget& widget) const {
    const auto corners = widget.worldCorners();
    const UiRoot* root = ui_->GetComponent<UiRoot>();
    if (!corners || !root) return {};
    const Vector2 a = root->ToPixels(Vector2((*corners)[1].x, (*corners)[1].y));  // top-left
    const Vector2 b = root->ToPixels(Vector2((*corners)[3].x, (*corners)[3].y));  // bottom-right
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
  }

  // Every control the player can touch right now, by name.
  std::vector<std::pair<std::string, Rect>> TouchableControls() const {
    std::vector<std::pair<std::string, Rect>> controls;
    for (UiHitBox* box : ui_->GetComponentsInChildren<UiHitBox>()) {
      GameObject& object = box->gameObject();
      if (!object.activeInHierarchy()) continue;
      bool advert = false;
      for (Transform* t = &object.transform(); t; t = t->parent()) advert = advert || t->gameObject().name() == "AdPlaceholders";
      if (advert) continue;
      if (const UiWidget* widget = object.GetComponent<UiWidget>()) controls.emplace_back(object.name(), PixelRect(*widget));
    }
    return controls;
  }

  static bool Meets(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  }

  std::unique_ptr<Engine> engine_;
  AdManager* ads_ = nullptr;
  PersonalisationManager* consent_ = nullptr;
  GameObject* ui_ = nullptr;
  std::filesystem::path folder;
};

class BannerScreensTest : public AdScreensTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(BannerScreensTest, NoControlSitsUnderTheBannerOnAnyBannerScreen) {
  Start(GetParam());
  ScreenManager* screens = ScreenManager::instance;
  int banneredScreens = 0;
  for (const ScreenData& screen : std::vector<ScreenData>(screens->screens)) {
    if (screen.smartBannerPlacement != Placement::Top && screen.smartBannerPlacement != Placement::Bottom) continue;
    ++banneredScreens;
    const std::string name = screen.screenObj ? screen.screenObj->name() : "?";
    // The layout carries the strip that keeps its content clear of the banner.
    std::vector<SmartBannerSizeMatch*> strips = screen.screenObj->GetComponentsInChildren<SmartBannerSizeMatch>(true);
    ASSERT_EQ(strips.size(), 1u) << name << " needs one SmartBannerSizeMatch strip";
    const auto wanted = screen.smartBannerPlacement == Placement::Top ? AdManager::AdPosition::Top : AdManager::AdPosition::Bottom;
    EXPECT_EQ(strips[0]->adPosition, wanted) << name;

    screens->SetScreen(screen.type, true, true);
    ASSERT_TRUE(RunUntil([&] {
      auto* network = dynamic_cast<SimulatedAdNetwork*>(&CurrentAdPlatform());
      return network && !network->visibleBanners().empty();
    })) << name << ": the banner shows";
    engine_->RunFrames(3, 1.0f / 60);
    auto* network = dynamic_cast<SimulatedAdNetwork*>(&CurrentAdPlatform());
    const Vector2 pixels{float(Screen::width()), float(Screen::height())};
    const Rect banner = AdPlaceholders::BannerPixels(network->visibleBanners().front(), pixels, ads_->scrDPI);
    const Rect strip = PixelRect(*strips[0]->selfWidget);
    EXPECT_GE(strip.height + 0.5f, banner.height) << name << ": the strip covers the banner";
    const auto controls = TouchableControls();
    EXPECT_FALSE(controls.empty()) << name;
    for (const auto& [control, rect] : controls) {
      EXPECT_GT(rect.width * rect.height, 0) << name << ": " << control;
      EXPECT_FALSE(Meets(rect, banner)) << name << ": " << control << " sits under the banner";
      EXPECT_FALSE(Meets(rect, strip)) << name << ": " << control << " sits in the banner strip";
    }
    Shoot("banner_" + name);
  }
  EXPECT_GE(banneredScreens, 5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BannerScreensTest,
                         ::testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{1680, 720}),
                         [](const auto& info) { return info.param.name(); });

TEST_F(AdScreensTest, TheConsentScreenSaysWhatTheSwitchSays) {
  Start({1280, 720});
  ScreenManager::instance->SetScreen(ScreenManager::ScreenType::AdPersonalisation, true, true);
  engine_->RunFrames(3, 1.0f / 60);
  const auto press = [&](std::string_view control) {
    Transform* found = ui_->transform().FindDeep(control);
    ASSERT_NE(found, nullptr) << control;
    found->gameObject().GetComponent<ButtonHandler>()->CallEvent();
  };
  const auto text = [&](std::string_view label) { return ui_->transform().FindDeep(label)->gameObject().GetComponent<UiLabel>()->text(); };
  UiWidget* knob = consent_->personalisationSliderForeground.get();
  UiWidget* track = consent_->personalisationSliderBackground.get();
  ASSERT_TRUE(knob && track && consent_->personalisationSettingsBackground && consent_->personalisationSettingsTween);
  const auto knobOnRight = [&] {
    engine_->RunFrames(1, 1.0f / 60);
    const Rect k = PixelRect(*knob), t = PixelRect(*track);
    return k.center().x > t.center().x;
  };
  EXPECT_EQ(text("ConsentStatus"), "[b]PERSONALISED ADVERTS: ON[/b]");
  EXPECT_FALSE(knobOnRight());
  const UiWidget* panel = ui_->transform().FindDeep("ConsentPreferencesPanel")->gameObject().GetComponent<UiWidget>();
  EXPECT_FLOAT_EQ(panel->finalAlpha(), 0) << "the preference panel starts closed";
  Shoot("consent_on");

  press("ConsentToggle");
  press("ConsentPreferences");
  engine_->RunFrames(30, 1.0f / 60);
  EXPECT_EQ(text("ConsentStatus"), "[b]PERSONALISED ADVERTS: OFF[/b]");
  EXPECT_TRUE(knobOnRight());
  EXPECT_NEAR(track->color().r, 0.7647059f, 1e-4f);
  EXPECT_NEAR(consent_->personalisationSettingsBackground->color().r, 0.654902f, 1e-4f);
  EXPECT_EQ(text("ConsentStatusText").rfind("Oh no! Personalisation is currently disabled", 0), 0u);
  EXPECT_EQ(text("ConsentContinueLabel"), "[FFFF00][b]DECLINE & CONTINUE[-]\n[sup]UNPERSONALISED[/B][/sup]");
  EXPECT_EQ(text("ConsentPreferencesLabel"), "[FFFF00]CLOSE[-]\n[sup]PREFERENCES[/sup]");
  EXPECT_FLOAT_EQ(panel->finalAlpha(), 1) << "the panel has faded in";
  Shoot("consent_off_preferences");

  press("ConsentPreferences");
  engine_->RunFrames(30, 1.0f / 60);
  EXPECT_FLOAT_EQ(panel->finalAlpha(), 0) << "and out again";
  press("ConsentToggle");
  EXPECT_EQ(text("ConsentStatus"), "[b]PERSONALISED ADVERTS: ON[/b]");
  EXPECT_FALSE(knobOnRight());
}

// The house adverts of our own server on the back screen and the rider choice.
TEST_F(AdScreensTest, HouseAdvertsShowOnTheBackScreenAndTheRiderChoice) {
  const eng::test::TrustedTestNetwork network;
  const eng::test::TestCertificates& certs = network.certs;
  HouseAdServer server({certs.serverCert(), certs.serverKey()});
  const int port = server.Start();
  ASSERT_GT(port, 0);
  test::InstalledApps apps;
  NativeContext context{"com.vandrell.policebike"};
  JarLoader::Reset();
  JarLoader::ScriptInitialised = true;
  JarLoader::ActivityContext = &context;
  JarLoader::AppInfoClass = &apps;
  Start({1280, 720});
  GameObject& managers = *engine_->scene().Find("Managers");
  managers.AddComponent<CrossPlatformManager>(CrossPlatformManager::AndroidStore::GooglePlay);
  IAS_Manager& houseAds = managers.AddComponent<IAS_Manager>();
  houseAds.makerServerUrl = houseAds.secondBrandServerUrl = "https://127.0.0.1:" + std::to_string(port);

  const auto showsAll = [&](ScreenManager::ScreenType type, const char* name) {
    ScreenManager::instance->SetScreen(type, true, true);
    GameObject* screen = ui_->transform().FindDeep(name) ? &ui_->transform().FindDeep(name)->gameObject() : nullptr;
    EXPECT_NE(screen, nullptr) << name;
    if (!screen) return;
    const auto handlers = screen->GetComponentsInChildren<IAS_Handler>();
    EXPECT_FALSE(handlers.empty()) << name;
    EXPECT_TRUE(RunUntil([&] {
      for (IAS_Handler* handler : handlers)
        if (!handler->isTextureAssigned) return false;
      return true;
    })) << name << ": every display gets its advert";
    Shoot(std::string("house_ads_") + name);
  };
  showsAll(ScreenManager::ScreenType::Backscreen, "BackScreen");
  showsAll(ScreenManager::ScreenType::RiderSelect, "RiderSelectScreen");
  JarLoader::Reset();
}

}  // namespace
}  // namespace vandrell
