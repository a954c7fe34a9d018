#include <cmath>

#include "bike_fixture.h"

namespace vandrell::test {
namespace {

class BikeEdgeTest : public BikeTest {
 protected:
  // Rides straight with the throttle until the speed is reached.
  BikeControl& RideUpTo(float mph, int bikeId = 0) {
    BikeControl& bike = Ride(bikeId);
    Seconds(1);
    Hold(KeyCode::W);
    for (int i = 0; i < 3000 && bike.Speed < mph; ++i) Seconds(kStep);
    EXPECT_GE(bike.Speed, mph);
    return bike;
  }
};

TEST_F(BikeEdgeTest, BrakingIntoATurnAtSpeedSlidesOnTheRearWheelOnly) {
  BikeControl& bike = RideUpTo(50);
  WheelCollider& front = *bike.Wheels[0].Collider;
  WheelCollider& rear = *bike.Wheels[1].Collider;
  Hold(KeyCode::W, false);
  Hold(KeyCode::S);
  Hold(KeyCode::D);
  Seconds(0.6f);
  ASSERT_GE(bike.Speed, 35);
  EXPECT_EQ(bike.Acceleration, 1) << "the throttle stays open in the slide";
  EXPECT_TRUE(bike.Braking);
  EXPECT_FLOAT_EQ(rear.brakeTorque(), bike.BikeSettings.BrakePower);
  EXPECT_EQ(front.brakeTorque(), 0) << "the front wheel keeps rolling";
  EXPECT_GT(bike.Slip, 1.5f) << "the rear grip falls towards 1 / SlipBrake";
  EXPECT_NEAR(rear.sidewaysFriction().stiffness, bike.BikeSettings.Stiffness / bike.Slip, 1e-4f);

  Hold(KeyCode::D, false);
  Seconds(0.4f);
  EXPECT_LT(bike.Acceleration, 0) << "straight braking is plain braking";
  EXPECT_FALSE(bike.Braking);
  EXPECT_FLOAT_EQ(front.brakeTorque(), bike.BikeSettings.BrakePower);
  EXPECT_FLOAT_EQ(rear.brakeTorque(), bike.BikeSettings.BrakePower);
  EXPECT_EQ(crashes->crashes, 0);
}

TEST_F(BikeEdgeTest, WheelieStopsAtItsLimitAndHangsTheFrontAxle) {
  BikeControl& bike = RideUpTo(30);
  input->SetAxis("Lean_TouchInput", 1);
  Seconds(4);
  EXPECT_FLOAT_EQ(bike.Wheelie, bike.BikeSettings.MaxWheelie);
  const WheelComponent& front = bike.Wheels[0];
  EXPECT_FLOAT_EQ(front.Axle->localPosition().y, front.StartPos.y - bike.BikeWheels.Setting.Distance)
      << "the front contact is ignored during a wheelie";
  EXPECT_NEAR(BikeControl::FixDegrees(bike.BikeSettings.MainBody->localEulerAngles().x), -bike.Wheelie, 0.01f);
  input->SetAxis("Lean_TouchInput", -1);
  Seconds(3);
  EXPECT_EQ(bike.Wheelie, 0) << "never below 0";
  input->SetAxis("Lean_TouchInput", 0);
  EXPECT_EQ(crashes->crashes, 0);
}

TEST_F(BikeEdgeTest, PauseSilencesTheBikeAndPlayerContactsMakeNoCrashSound) {
  BikeControl& bike = RideUpTo(20);
  AudioSource& idle = *bike.BikeSounds.IdleEngine;
  AudioSource& high = *bike.BikeSounds.HighEngine;
  EXPECT_GT(idle.volume + high.volume + bike.BikeSounds.LowEngine->volume, 0.2f);
  EXPECT_GE(idle.volume, 0) << "a gain never goes below 0";
  EXPECT_TRUE(idle.isPlaying()) << "the engine layers loop from the start";
  GameManager::Instance->SetPausedState(true);
  Seconds(0.1f);
  EXPECT_EQ(idle.volume, 0);
  EXPECT_EQ(high.volume, 0);
  EXPECT_EQ(bike.BikeSounds.LowEngine->volume, 0);
  GameManager::Instance->SetPausedState(false);
  Seconds(1);
  EXPECT_GT(idle.volume + high.volume + bike.BikeSounds.LowEngine->volume, 0.2f);

  Hold(KeyCode::W, false);
  Hold(KeyCode::S);
  for (int i = 0; i < 1000 && bike.Speed > 0.5f; ++i) Seconds(kStep);
  Hold(KeyCode::S, false);  // held on, the brake would reverse the bike out from under the boxes
  Seconds(1);
  AudioSource& crash = *bike.BikeSounds.LowCrash;
  crash.loop = true;  // so a play is still seen after the short clip
  auto drop = [&](const char* layer) {
    crash.Stop();
    GameObject& box = engine_->scene().CreateObject(layer);
    box.SetLayer(Layers::NameToLayer(layer));
    box.transform().SetPosition(bike.transform().TransformPoint({0, 2.2f, 0}));
    box.AddComponent<BoxCollider>(Vector3(0.3f, 0.3f, 0.3f));
    box.AddComponent<Rigidbody>().SetMass(5);
    Seconds(0.6f);
    const bool played = crash.isPlaying();
    engine_->scene().Destroy(&box);
    Seconds(1.5f);
    return played;
  };
  EXPECT_FALSE(drop("Player"));
  EXPECT_TRUE(drop("World"));
}

}  // namespace
}  // namespace vandrell::test
