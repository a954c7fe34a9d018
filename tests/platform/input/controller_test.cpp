#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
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

}  // namespace
}  // namespace eng
