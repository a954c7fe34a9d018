#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/input/sdl_test_events.h"
#include "platform/render/screen.h"
#include "platform/input/virtual_joystick.h"

namespace eng {
namespace {

TEST(SdlController, VirtualPadAppearsByNameMovesAnAxisAndUnplugs) {
  Engine engine;
  AxisDefinition steer;
  steer.name = "Steer";
  steer.type = AxisType::JoystickAxis;
  steer.axis = 1;
  steer.dead = 0.1f;
  steer.sensitivity = 1;
  AxisDefinition boost;
  boost.name = "Boost";
  boost.positive = JoystickButton(0);
  engine.AddSystem(std::make_unique<InputSystem>(std::make_unique<SdlInput>(), std::vector<AxisDefinition>{steer, boost}));

  VirtualJoystick pad("Vandrell Test Pad");
  ASSERT_TRUE(pad.attached());
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
  EXPECT_EQ(Input::GetJoystickNames()[0], "Vandrell Test Pad");

  pad.SetAxis(0, 1.0f);  // left stick hard right
  pad.SetButton(0, true);
  engine.StepFrame(0.02f);
  EXPECT_NEAR(Input::GetAxis("Steer"), 1.0f, 1e-3);
  EXPECT_TRUE(Input::GetButton("Boost"));
  EXPECT_TRUE(Input::GetKey(JoystickButton(0, 0)));
  Input::SetRumble(0, 0.25f, 1.0f, 0.5f);
  EXPECT_NEAR(pad.rumbleLow(), 0.25f, 1e-3);
  EXPECT_NEAR(pad.rumbleHigh(), 1.0f, 1e-3);
  pad.SetAxis(0, -0.55f);
  engine.StepFrame(0.02f);
  EXPECT_NEAR(Input::GetAxis("Steer"), -0.5f, 1e-3) << "dead zone 0.1 rescales the rest";

  pad.Detach();
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::GetJoystickNames().size(), 1u) << "the slot stays";
  EXPECT_EQ(Input::GetJoystickNames()[0], "") << "a disconnected slot reads empty";
  EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Boost"));

  VirtualJoystick again("Second Pad");
  engine.StepFrame(0.02f);
  EXPECT_EQ(Input::GetJoystickNames()[0], "Second Pad") << "a new pad takes the free slot";
  engine.Shutdown();
}

TEST(SdlEvents, ReturnRaisesLineFeedAndTheMouseAndFingersAreTouches) {
  Engine engine;
  Screen::SetSize(800, 600, 96);
  engine.AddSystem(std::make_unique<InputSystem>(std::make_unique<SdlInput>(), std::vector<AxisDefinition>{}));

  SdlTestEvents::Key(KeyCode::Return, true);
  engine.StepFrame(0.02f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LineFeed)) << "menus confirm on code 10";
  SdlTestEvents::Key(KeyCode::Return, false);
  engine.StepFrame(0.02f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LineFeed));

  SdlTestEvents::MouseButton(0, true);
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  // A finger a quarter across and a quarter down: pixels count from the bottom-left.
  SdlTestEvents::Finger(77, TouchPhase::Began, 0.25f, 0.25f);
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  const Touch finger = Input::GetTouch(1);
  EXPECT_EQ(finger.phase, TouchPhase::Began);
  EXPECT_NEAR(finger.position.x, 200, 1e-3);
  EXPECT_NEAR(finger.position.y, 450, 1e-3);

  SdlTestEvents::Finger(77, TouchPhase::Moved, 0.5f, 0.25f);
  SdlTestEvents::MouseButton(0, false);
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the mouse touch is reported the frame it lifts";
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, 200, 1e-3);

  SdlTestEvents::Finger(77, TouchPhase::Ended, 0.5f, 0.25f);
  engine.StepFrame(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.StepFrame(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
  engine.Shutdown();
}

}  // namespace
}  // namespace eng
