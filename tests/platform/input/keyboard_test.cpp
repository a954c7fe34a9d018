#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"

namespace eng {
namespace {

class Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<ScriptedInput>();
    script_ = backend.get();
    engine_.AddSystem(std::make_unique<InputSystem>(std::move(backend), std::vector<AxisDefinition>{}));
  }
  void TearDown() override { engine_.Shutdown(); }
  void Press(KeyCode key) {
    script_->SetKey(key, true);
    engine_.StepFrame(0.02f);
    script_->SetKey(key, false);
    engine_.StepFrame(0.02f);
  }
  Engine engine_;
  ScriptedInput* script_ = nullptr;
};

TEST_F(Typing, TextBoxTakesTextBackspaceAndReturn) {
  auto box = TouchScreenKeyboard::Open("Ab", {.characterLimit = 5});
  engine_.StepFrame(0.02f);
  EXPECT_TRUE(script_->textInputOn());
  script_->TypeText("cdé");
  engine_.StepFrame(0.02f);
  EXPECT_EQ(box->text(), "Abcdé");
  script_->TypeText("f");
  engine_.StepFrame(0.02f);
  EXPECT_EQ(box->text(), "Abcdé") << "five characters at most";
  Press(KeyCode::Backspace);
  EXPECT_EQ(box->text(), "Abcd") << "backspace removes the whole last character";
  Press(KeyCode::Return);
  EXPECT_TRUE(box->done());
  EXPECT_FALSE(box->wasCanceled());
  EXPECT_FALSE(script_->textInputOn());
}

TEST_F(Typing, EscapeCancels) {
  EXPECT_EQ(ScriptedInput::Current(), script_);
  auto box = TouchScreenKeyboard::Open("");
  Press(KeyCode::Escape);
  EXPECT_TRUE(box->wasCanceled());
  EXPECT_FALSE(box->done());
  EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
}

TEST(KeyCodes, NumberingAndNamesFollowTheEngine) {
  struct Case {
    KeyCode code;
    int value;
    const char* name;
  };
  const Case cases[] = {
      {KeyCode::Backspace, 8, "Backspace"}, {KeyCode::Return, 13, "Return"}, {KeyCode::Escape, 27, "Escape"},
      {KeyCode::Space, 32, "Space"}, {KeyCode::A, 97, "A"}, {KeyCode::Z, 122, "Z"}, {KeyCode::Delete, 127, "Delete"},
      {KeyCode::UpArrow, 273, "UpArrow"}, {KeyCode::LeftArrow, 276, "LeftArrow"}, {KeyCode::F1, 282, "F1"},
      {KeyCode::F11, 292, "F11"}, {KeyCode::RightShift, 303, "RightShift"}, {KeyCode::LeftAlt, 308, "LeftAlt"},
      {KeyCode::Mouse0, 323, "Mouse0"}, {JoystickButton(0), 330, "JoystickButton0"},
      {JoystickButton(19), 349, "JoystickButton19"}, {JoystickButton(0, 0), 350, "Joystick1Button0"},
      {JoystickButton(3, 1), 373, "Joystick2Button3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
    EXPECT_EQ(KeyCodeName(c.code), c.name);
    EXPECT_EQ(KeyCodeFromName(c.name), c.code);
  }
  EXPECT_EQ(KeyCodeFromName("uparrow"), KeyCode::UpArrow);
  EXPECT_EQ(static_cast<int>(KeyCode::LineFeed), 10);
  EXPECT_FALSE(KeyCodeFromName("NoSuchKey"));
}

}  // namespace
}  // namespace eng
