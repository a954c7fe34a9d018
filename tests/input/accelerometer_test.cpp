#include <gtest/gtest.h>

#include "input_fixture.h"

namespace vandrell::test {
namespace {

class TiltTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    tilt = &engine().scene().CreateObject("Tilt").AddComponent<AccelerometerManager>();
    game->SelectedControlMethod = GameManager::ControlMethods::Tilt;
    screens->ingame = true;
  }
  AccelerometerManager* tilt = nullptr;
};

TEST_F(TiltTest, TippedPastVerticalFoldsY) {
  struct Case {
    float y, folded;
  };
  for (const Case& c : {Case{0.2f, 1.4f}, Case{0.0f, 1.0f}, Case{-0.3f, -1.0f}}) {
    devices->SetAcceleration({0, c.y, 0.5f});
    Frame();
    tilt->GetAngle(true);
    EXPECT_FLOAT_EQ(tilt->RawSmoothedAngle().y, c.folded) << c.y;
  }
}

TEST_F(TiltTest, CalibrationMakesTheCurrentPoseNeutral) {
  // Uncalibrated, everything reads zero.
  devices->SetAcceleration({0.3f, -0.4f, -0.8f});
  Frame();
  EXPECT_EQ(tilt->GetAngle(true), Vector3::zero);
  tilt->SetCalibrationAngle();
  const Vector3 neutral = tilt->GetAngle(true);
  const float length = Vector3(0.3f, -0.4f, -0.8f).magnitude();
  EXPECT_NEAR(neutral.x, 0, 1e-5f);
  EXPECT_NEAR(neutral.y, 0, 1e-5f);
  EXPECT_NEAR(neutral.z, -length, 1e-5f);
}

TEST_F(TiltTest, SmoothingMovesByLerpSpeedTimesTheFrameTime) {
  game->SelectedControlMethod = GameManager::ControlMethods::Joystick;  // no smoothing step of its own
  devices->SetAcceleration({1, 0, -1});
  tilt->CalibrationMatrix = Matrix4x4::identity;
  Frame();
  tilt->GetAngle(true);
  devices->SetAcceleration({0, 0, -1});
  Frame();
  // 20 per second over a 60th of a second: a third of the way.
  EXPECT_NEAR(tilt->GetAngle(false).x, 1.0f - 20.0f / 60.0f, 1e-5f);
}

TEST_F(TiltTest, TiltSteersInTiltModeUnlessAControllerIsActive) {
  tilt->CalibrationMatrix = Matrix4x4::identity;
  devices->SetAcceleration({0.5f, 0, -0.8f});
  Frames(30);
  EXPECT_NEAR(input->GetExtraAxisVal("Horizontal_TouchInput"), 0.5f, 1e-3f);

  input->SetAxis("Horizontal_TouchInput", 0);
  Plug({"Xbox 360 Controller"});
  devices->SetKey(JoystickButton(0), true);
  Frames(2);
  ASSERT_TRUE(input->IsControllerActive());
  input->SetAxis("Horizontal_TouchInput", 0);
  Frames(5);
  EXPECT_EQ(input->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);

  // Touch steering (joystick method) leaves the axis to the touch controls too.
  devices->SetJoystickNames({});
  devices->SetKey(JoystickButton(0), false);
  game->SelectedControlMethod = GameManager::ControlMethods::Joystick;
  Frames(5);
  EXPECT_EQ(input->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);
}

TEST_F(TiltTest, TheNewestInstanceTakesOver) {
  auto& second = engine().scene().CreateObject("Tilt2").AddComponent<AccelerometerManager>();
  EXPECT_EQ(AccelerometerManager::Instance, &second);
  EXPECT_NE(tilt, &second);
}

}  // namespace
}  // namespace vandrell::test
