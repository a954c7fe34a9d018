// Walks the real game from the consent screen through the garage and the map choice to the
// ride without a pointer: once with a gamepad alone, once with the keyboard alone.

#include "ads/personalisation_manager.h"
#include "desktop/settings_screen.h"
#include "economy/garage_record.h"
#include "economy/vehicle_manager.h"
#include "game_walk_fixture.h"
#include "input/input_manager.h"
#include "input/screen_option_highlight_handler.h"
#include "session/game_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

using Screen = ScreenManager::ScreenType;
using Highlight = ScreenOptionHighlightHandler;
using test::kFrame;

// One way of navigating: the keys that move forward and back, confirm and go back.
struct Keys {
  KeyCode forward, backward, confirm, back;
  KeyCode up, down;  // along a column of settings, where the sides change the value
};

class MenuNavigationTest : public test::GameWalkTest {
 protected:
  ~MenuNavigationTest() override { Highlight::KeyboardNavigation = false; }

  // Holds the keys for one frame and lets go on the next.
  void Press(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) devices->SetKey(key, true);
    engine.StepFrame(kFrame);
    for (KeyCode key : keys) devices->SetKey(key, false);
    engine.StepFrame(kFrame);
  }

  // The handler of the screen in front and the name of the object it highlights.
  Highlight* Front() {
    for (Highlight* h : engine.scene().FindObjectsOfType<Highlight>()) {
      if (!h->gameObject().activeInHierarchy()) continue;
      const bool popup = MessagePopupManager::Instance->isOpen();
      if (h->IsPopupMessage ? popup : !popup && ScreenManager::instance->activeScreen() == h->ScreenType) return h;
    }
    return nullptr;
  }
  std::string Highlighted() {
    Highlight* h = Front();
    if (!h || h->SelectedID < 0) return "";
    const ScreenButtons& entry = h->Buttons[size_t(h->SelectedID)];
    EXPECT_EQ(entry.ButtonSprite->color(), Highlight::kSpriteHighlight) << entry.object->name();
    return entry.object->name();
  }
  // Every entry of the front screen shows its own colour.
  bool NothingTinted() {
    Highlight* h = Front();
    if (!h) return false;
    for (const ScreenButtons& entry : h->Buttons)
      if (entry.ButtonSprite && entry.ButtonSprite->color() != entry.DefaultColor) return false;
    return h->SelectedID == -1;
  }

  void WalkToTheRide(const Keys& keys);
  void PauseChangeASettingAndQuit(const Keys& keys);
};

// From the consent screen, with its Continue highlighted, through the garage and the map
// choice (and a popup on the way) into the ride.
void MenuNavigationTest::WalkToTheRide(const Keys& keys) {
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::BikeSelect, 60));
  EXPECT_EQ(Highlighted(), "BikeContinue");
  VehicleManager& vehicles = *VehicleManager::Instance;
  const int bikeCount = int(vehicles.bikes.size());
  Press({keys.forward});
  EXPECT_EQ(Highlighted(), "TopBarBack") << "the hidden unlock button is stepped over to the top bar";
  Press({keys.backward});
  for (int i = 0; i < 5; ++i) Press({keys.backward});
  EXPECT_EQ(Highlighted(), "BikePrevious");
  Press({keys.confirm});
  EXPECT_EQ(vehicles.activeBikeId, bikeCount - 1);
  Press({keys.forward});
  EXPECT_EQ(Highlighted(), "BikeNext");
  Press({keys.confirm});
  EXPECT_EQ(vehicles.activeBikeId, 0);
  for (int i = 0; i < 4; ++i) Press({keys.forward});
  EXPECT_EQ(Highlighted(), "BikeContinue");
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::LevelSelect, 30));
  EXPECT_EQ(Highlighted(), "Map1");
  Press({keys.back});
  ASSERT_TRUE(RunUntilTopmost(Screen::BikeSelect, 30)) << "back goes back";
  EXPECT_EQ(Highlighted(), "BikeContinue") << "the garage comes back with its first button";
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::LevelSelect, 30));

  // The third map only answers with a popup; its one button takes the highlight while the map
  // choice behind it keeps its own.
  for (int i = 0; i < 4 && Highlighted() != "Map3"; ++i) Press({keys.forward});
  ASSERT_EQ(Highlighted(), "Map3");
  Highlight* maps = Front();
  Press({keys.confirm});
  ASSERT_TRUE(MessagePopupManager::Instance->isOpen());
  EXPECT_EQ(Highlighted(), "PopupOk") << "the hidden yes and no buttons are stepped over";
  Press({keys.forward});
  EXPECT_EQ(Highlighted(), "PopupOk");
  EXPECT_EQ(maps->Buttons[size_t(maps->SelectedID)].object->name(), "Map3") << "the screen behind stays put";
  Press({keys.confirm});
  EXPECT_FALSE(MessagePopupManager::Instance->isOpen());
  for (int i = 0; i < 4 && Highlighted() != "Map1"; ++i) Press({keys.backward});
  ASSERT_EQ(Highlighted(), "Map1");
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::Ingame, 60 * 20)) << "the level entry reaches the ride";
  EXPECT_EQ(GameManager::Instance->ActiveMapID(), 0);
}

// From the ride: pause, open the settings, turn the master volume down with a step to the side,
// close them and quit through the quit popup.
void MenuNavigationTest::PauseChangeASettingAndQuit(const Keys& keys) {
  Press({keys.back});
  ASSERT_TRUE(RunUntilTopmost(Screen::Pause, 30));
  for (int i = 0; i < 10 && Highlighted() != "PauseSettingsButton"; ++i) Press({keys.forward});
  ASSERT_EQ(Highlighted(), "PauseSettingsButton");
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::Settings, 30));
  EXPECT_EQ(Highlighted(), "SettingMasterVolume");
  const SettingsScreen& settings = *SettingsScreen::instance;
  const int volume = settings.settings().masterVolume;
  Press({keys.backward});
  EXPECT_LT(settings.settings().masterVolume, volume) << "a step to the side changes the value";
  EXPECT_EQ(Highlighted(), "SettingMasterVolume") << "and keeps the highlight on its row";
  Press({keys.down});
  EXPECT_EQ(Highlighted(), "SettingMusicVolume");
  Press({keys.up});
  Press({keys.up});
  ASSERT_EQ(Highlighted(), "SettingsClose") << "up from the first row wraps to the last button";
  Press({keys.confirm});
  ASSERT_TRUE(RunUntilTopmost(Screen::Pause, 30));
  for (int i = 0; i < 10 && Highlighted() != "PauseQuitButton"; ++i) Press({keys.backward});
  ASSERT_EQ(Highlighted(), "PauseQuitButton");
  Press({keys.confirm});
  ASSERT_TRUE(MessagePopupManager::Instance->isOpen());
  Press({keys.forward});
  ASSERT_EQ(Highlighted(), "PopupNo");
  EXPECT_FALSE(Application::isQuitting());
  Press({keys.confirm});
  EXPECT_TRUE(Application::isQuitting()) << "JUST QUIT quits";
}

TEST_F(MenuNavigationTest, AGamepadAloneWalksFromConsentToTheRide) {
  ASSERT_TRUE(ScreenManager::instance->IsScreenTopmostActive(Screen::AdPersonalisation));
  EXPECT_TRUE(NothingTinted()) << "no highlight without a controller";
  devices->SetJoystickNames({"Xbox One Controller"});
  engine.RunFrames(2, kFrame);
  ASSERT_TRUE(InputManager::Instance->IsControllerAvailable());
  EXPECT_EQ(Highlighted(), "ConsentContinue") << "plugging in a pad highlights the starting button";

  // The d-pad as the pad's own column of the button map names it.
  InputManager& input = *InputManager::Instance;
  auto key = [&](const char* name) { return input.GetButtonKeyNames(name).at(0); };
  const Keys pad{key("dpad_right"), key("dpad_left"), key("btn_bottom"), key("btn_select"), key("dpad_up"), key("dpad_down")};

  Press({key("dpad_down")});
  EXPECT_EQ(Highlighted(), "ConsentToggle") << "down on the last entry wraps to the first";
  PersonalisationManager& consent = *PersonalisationManager::instance;
  ASSERT_TRUE(consent.isPersonalisationEnabled);
  Press({pad.confirm});
  EXPECT_FALSE(consent.isPersonalisationEnabled) << "confirm presses the highlighted button once";
  Press({key("dpad_down"), pad.confirm});
  EXPECT_EQ(Highlighted(), "ConsentPreferences");
  EXPECT_FALSE(consent.isPersonalisationEnabled) << "a direction wins over confirm in the same frame";
  Press({key("dpad_up")});
  Press({key("dpad_up")});
  EXPECT_EQ(Highlighted(), "ConsentContinue") << "up on the first entry wraps to the last";

  // The stick moves the highlight one entry per push, however long it is held.
  for (auto [push, expected] : {std::pair{1.0f, "ConsentToggle"}, {-1.0f, "ConsentContinue"}}) {
    devices->SetJoystickAxis(0, 2, push);
    engine.RunFrames(10, kFrame);
    devices->SetJoystickAxis(0, 2, 0.0f);
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(Highlighted(), expected);
  }

  // Unplugging restores every button's own colour; plugging back in highlights the start.
  devices->SetJoystickNames({});
  engine.RunFrames(2, kFrame);
  EXPECT_TRUE(NothingTinted());
  devices->SetJoystickNames({"Xbox One Controller"});
  engine.RunFrames(2, kFrame);
  ASSERT_EQ(Highlighted(), "ConsentContinue");

  WalkToTheRide(pad);
  PauseChangeASettingAndQuit(pad);
}

TEST_F(MenuNavigationTest, TheKeyboardAloneWalksFromConsentToTheRide) {
  ASSERT_TRUE(ScreenManager::instance->IsScreenTopmostActive(Screen::AdPersonalisation));
  PersonalisationManager& consent = *PersonalisationManager::instance;
  Press({KeyCode::Return});
  EXPECT_EQ(Highlighted(), "ConsentContinue") << "the first menu key shows the highlight";
  EXPECT_TRUE(ScreenManager::instance->IsScreenTopmostActive(Screen::AdPersonalisation)) << "and presses nothing";
  Press({KeyCode::S});
  EXPECT_EQ(Highlighted(), "ConsentToggle");
  Press({KeyCode::Return});
  EXPECT_FALSE(consent.isPersonalisationEnabled);
  Press({KeyCode::DownArrow});
  Press({KeyCode::UpArrow});
  Press({KeyCode::W});
  EXPECT_EQ(Highlighted(), "ConsentContinue");

  // The mouse takes over again at its first click.
  Press({KeyCode::Mouse0});
  EXPECT_TRUE(NothingTinted());
  Press({KeyCode::D});
  EXPECT_EQ(Highlighted(), "ConsentContinue");

  const Keys keyboard{KeyCode::RightArrow, KeyCode::A, KeyCode::Return, KeyCode::Escape, KeyCode::W, KeyCode::S};
  WalkToTheRide(keyboard);
  PauseChangeASettingAndQuit(keyboard);
}

// The keyboard alone reaches the workshop's item list: a paint is highlighted, previewed and
// bought, and the highlight wears a bright frame.
TEST_F(MenuNavigationTest, TheKeyboardAloneBuysAPaintInTheWorkshop) {
  Press({KeyCode::Return});
  Press({KeyCode::Return});
  ASSERT_TRUE(RunUntilTopmost(Screen::BikeSelect, 60));
  for (int i = 0; i < 3; ++i) Press({KeyCode::A});
  ASSERT_EQ(Highlighted(), "BikeWorkshop");
  Press({KeyCode::Return});
  ASSERT_TRUE(RunUntilTopmost(Screen::BikeCustomise, 30));
  for (int i = 0; i < 30 && Highlighted() != "TabPaint"; ++i) Press({KeyCode::A});
  ASSERT_EQ(Highlighted(), "TabPaint");
  Press({KeyCode::Return});

  using Category = CustomisationCategory;
  VehicleManager& vehicles = *VehicleManager::Instance;
  ASSERT_EQ(vehicles.activeCustomisationCategory, Category::Paint);
  int paint = -1;
  for (int id = 0; id < int(vehicles.activeUpgradeItems.size()) && paint < 0; ++id) {
    const int price = vehicles.GetUpgradePrice(Category::Paint, id);
    const Ref<GameObject>& lock = vehicles.activeUpgradeItems[size_t(id)]->statusOverlay;
    if (!(lock && lock->activeSelf()) && id != vehicles.GetEquippedItemId(Category::Paint) && price > 0 &&
        price <= garage::PlayerCash())
      paint = id;
  }
  ASSERT_GE(paint, 0) << "a paint the first cash can buy";
  GameObject& item = vehicles.activeUpgradeItems[size_t(paint)]->gameObject();
  auto onItem = [&] {
    Highlight* h = Front();
    return h && h->SelectedID >= 0 && h->Buttons[size_t(h->SelectedID)].object == &item;
  };
  for (int i = 0; i < 40 && !onItem(); ++i) Press({KeyCode::D});
  ASSERT_TRUE(onItem()) << "the item list takes part in the navigation";
  Transform* frame = item.transform().Find("HighlightFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->gameObject().activeInHierarchy()) << "the highlighted item wears the frame";
  Press({KeyCode::Return});
  EXPECT_EQ(vehicles.activeCustomisationItemId, paint) << "confirm previews the item";

  for (int i = 0; i < 40 && Highlighted() != "WorkshopChoose"; ++i) Press({KeyCode::D});
  ASSERT_EQ(Highlighted(), "WorkshopChoose");
  const int cash = garage::PlayerCash();
  Press({KeyCode::Return});
  ASSERT_TRUE(MessagePopupManager::Instance->isOpen());
  EXPECT_EQ(Highlighted(), "PopupYes");
  Press({KeyCode::Return});
  EXPECT_FALSE(MessagePopupManager::Instance->isOpen());
  EXPECT_EQ(vehicles.GetEquippedItemId(Category::Paint), paint);
  EXPECT_EQ(garage::PlayerCash(), cash - vehicles.GetUpgradePrice(Category::Paint, paint));
}

}  // namespace
}  // namespace vandrell
