// Dialogs are modal: with a popup or the developer prompt's text box open, fingers, keys and the
// back key reach only the dialog. Driven through SDL's own event queue, the way a player's
// devices reach the game.

#include "economy/vehicle_manager.h"
#include "game_walk_fixture.h"
#include "input/input_manager.h"
#include "input/screen_option_highlight_handler.h"
#include "platform/input/sdl_test_events.h"
#include "services/debug_activator.h"
#include "session/game_manager.h"
#include "ui/click_lock_manager.h"
#include "ui/message_popup_manager.h"

namespace vandrell {
namespace {

using Action = ButtonHandler::ButtonType;
using Screen = ScreenManager::ScreenType;
using test::kFrame;

class ModalDialogTest : public test::GameWalkTest {
 protected:
  ModalDialogTest() : GameWalkTest(test::Devices::Sdl) {}
  ~ModalDialogTest() override { ScreenOptionHighlightHandler::KeyboardNavigation = false; }

  // A finger down on one frame and up on the next, at a pixel from the top-left.
  void TapAt(Vector2 pixel) {
    SdlTestEvents::Finger(5, TouchPhase::Began, pixel.x / 1280, pixel.y / 720);
    engine.StepFrame(kFrame);
    SdlTestEvents::Finger(5, TouchPhase::Ended, pixel.x / 1280, pixel.y / 720);
    engine.StepFrame(kFrame);
    engine.StepFrame(kFrame);
  }
  ::testing::AssertionResult TapButton(Action action) {
    const std::optional<Vector2> pixel = FindButton(action);
    if (!pixel) return ::testing::AssertionFailure() << "no visible button " << static_cast<int>(action);
    TapAt(*pixel);
    return ::testing::AssertionSuccess();
  }
  // A key as a keyboard sends it: down (with its text, when it types one), then up.
  void Key(KeyCode key, const char* text = nullptr) {
    SdlTestEvents::Key(key, true);
    if (text) SdlTestEvents::Text(text);
    engine.StepFrame(kFrame);
    SdlTestEvents::Key(key, false);
    engine.StepFrame(kFrame);
  }
  bool PopupOpen() { return MessagePopupManager::Instance->isOpen(); }
  std::string PopupTitle() { return MessagePopupManager::Instance->TitleLabel->text(); }

  void EnterGarage() {
    ASSERT_TRUE(ScreenManager::instance->IsScreenTopmostActive(Screen::AdPersonalisation));
    ASSERT_TRUE(TapButton(Action::AdPersonalisationContinuePersonalised));
    ASSERT_TRUE(RunUntilTopmost(Screen::BikeSelect, 60));
  }
};

TEST_F(ModalDialogTest, APopupTakesEveryTapAndKeyUntilItClosesAndGoesWithItsScreen) {
  EnterGarage();
  ScreenManager& screens = *ScreenManager::instance;
  ASSERT_TRUE(TapButton(Action::BikeSelectContinue));
  ASSERT_TRUE(RunUntilTopmost(Screen::LevelSelect, 30));
  const std::optional<Vector2> map1 = FindButton(Action::MapSelectMap1);
  const std::optional<Vector2> back = FindButton(Action::MenuBarBack);
  ASSERT_TRUE(map1 && back);

  ASSERT_TRUE(TapButton(Action::MapSelectMap3));
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(PopupTitle(), "COMING SOON!");
  EXPECT_FALSE(FindButton(Action::MapSelectMap1)) << "the card behind the popup is covered";
  TapAt(*map1);
  TapAt(*back);
  engine.RunFrames(10, kFrame);
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect)) << "taps beside the popup reach nothing behind it";
  EXPECT_TRUE(PopupOpen());
  Key(KeyCode::H);
  EXPECT_EQ(PopupTitle(), "COMING SOON!") << "H opens no help over another popup";

  Key(KeyCode::Escape);
  EXPECT_FALSE(PopupOpen()) << "Escape presses the popup's only button";
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect)) << "and the screen behind stays";

  // H opens the help and closes it again; Escape closes it too.
  Key(KeyCode::H);
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(PopupTitle(), InputManager::kKeyboardHelpTitle);
  Key(KeyCode::H);
  EXPECT_FALSE(PopupOpen());
  Key(KeyCode::H);
  Key(KeyCode::Escape);
  EXPECT_FALSE(PopupOpen());

  // A question's way out is its No.
  int yes = 0, no = 0;
  MessagePopupManager::Instance->ShowMessage("SURE?", "Really?", [&] { ++yes; }, [&] { ++no; });
  engine.StepFrame(kFrame);
  Key(KeyCode::Escape);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(PopupOpen());
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect));

  // The keyboard's highlight is the popup's: Return presses its button, not the card behind.
  ASSERT_TRUE(TapButton(Action::MapSelectMap3));
  ASSERT_TRUE(PopupOpen());
  Key(KeyCode::Return);
  Key(KeyCode::Return);
  EXPECT_FALSE(PopupOpen());
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect));

  // The wait overlay has no way out until its skip button shows; then Escape skips.
  ClickLockManager& wait = *ClickLockManager::Instance;
  wait.ShowClickLock("WAIT", true, false, false, true, false);
  engine.StepFrame(kFrame);
  Key(KeyCode::Escape);
  TapAt(*back);
  EXPECT_EQ(wait.activeClickLockCount(), 1);
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect));
  wait.ShowClickLock("WAIT", true, true, true, true, false);
  engine.StepFrame(kFrame);
  Key(KeyCode::Escape);
  EXPECT_EQ(wait.activeClickLockCount(), 0);
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::LevelSelect));

  // A popup left open when its screen goes goes with it.
  ASSERT_TRUE(TapButton(Action::MapSelectMap3));
  ASSERT_TRUE(PopupOpen());
  engine.StepFrame(kFrame);
  GameManager::Instance->GoGarage();
  engine.StepFrame(kFrame);
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::BikeSelect));
  EXPECT_FALSE(PopupOpen());
  EXPECT_TRUE(FindButton(Action::BikeSelectContinue)) << "nothing is left covering the garage";
}

TEST_F(ModalDialogTest, AWordTypedIntoTheDeveloperPromptIsReadAndTheGarageSeesNoKey) {
  EnterGarage();
  ScreenManager& screens = *ScreenManager::instance;
  VehicleManager& vehicles = *VehicleManager::Instance;
  const int bike = vehicles.activeBikeId;
  DebugActivator* prompt = engine.scene().FindObjectOfType<DebugActivator>();
  ASSERT_NE(prompt, nullptr);
  std::optional<Vector2> pixel;
  for (float y = 2; y < 720 && !pixel; y += 4)
    for (float x = 2; x < 1280 && !pixel; x += 4)
      if (UiSystem::Current()->HitTest({x, y}) == &prompt->gameObject()) pixel = Vector2{x, y};
  ASSERT_TRUE(pixel) << "the prompt's control can be tapped";
  for (int i = 0; i < prompt->TapsToPrompt; ++i) TapAt(*pixel);
  ASSERT_TRUE(TouchScreenKeyboard::current()) << "twenty taps open the text box";

  // "dash" holds D and A (menu keys), S (down) and H (the help popup).
  for (const char* letter : {"d", "a", "s", "h"}) Key(KeyCode(letter[0]), letter);
  EXPECT_EQ(TouchScreenKeyboard::current()->text(), "dash");
  Key(KeyCode::Return);
  engine.RunFrames(5, kFrame);
  EXPECT_FALSE(TouchScreenKeyboard::current());
  EXPECT_EQ(prompt->PasswordAttempts, 1) << "the word was read (and is not a command)";
  EXPECT_EQ(vehicles.activeBikeId, bike) << "the letters moved nothing";
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::BikeSelect)) << "Return pressed no garage button";
  EXPECT_FALSE(PopupOpen()) << "H opened no help";
  EXPECT_FALSE(ScreenOptionHighlightHandler::KeyboardNavigation) << "no menu key reached the menus";

  // Escape cancels the box and goes back no screen.
  for (int i = 0; i < prompt->TapsToPrompt; ++i) TapAt(*pixel);
  ASSERT_TRUE(TouchScreenKeyboard::current());
  Key(KeyCode::Escape);
  engine.RunFrames(5, kFrame);
  EXPECT_FALSE(TouchScreenKeyboard::current());
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::BikeSelect)) << "the back-screen did not open";
  EXPECT_EQ(prompt->PasswordAttempts, 1);

  // With the box gone, the keys are the game's again.
  Key(KeyCode::Escape);
  EXPECT_TRUE(screens.IsScreenTopmostActive(Screen::Backscreen));
}

}  // namespace
}  // namespace vandrell
