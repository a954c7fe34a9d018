#include <cmath>

#include "bike/siren_handler.h"
#include "bike/water_collision_handler.h"
#include "bike_fixture.h"

namespace vandrell::test {
namespace {

float Roll(const BikeControl& bike) { return BikeControl::FixDegrees(bike.transform().localEulerAngles().z); }
float ForwardSpeed(const BikeControl& bike) {
  return Vector3::Dot(bike.SelfRigidbody->velocity(), bike.transform().forward()) * 2.23694f;
}

TEST_F(BikeTest, RidesWithTheKeyboardAcceleratesLeansBrakesAndReverses) {
  BikeControl& bike = Ride(0);
  Seconds(1);
  ASSERT_TRUE(bike.Grounded);
  EXPECT_LT(bike.Speed, 0.5f) << "a standing bike stays put";

  Hold(KeyCode::W);
  Seconds(0.1f);
  EXPECT_EQ(bike.CurrentGear, 1) << "throttle from standstill in reverse selects first gear at once";
  Seconds(15);
  EXPECT_GT(bike.Speed, 60);
  EXPECT_GE(bike.CurrentGear, 2) << "the automatic box shifted up";
  EXPECT_LT(std::fabs(Roll(bike)), 3) << "rides upright";
  EXPECT_GT(bike.transform().forward().z, 0.99f);
  EXPECT_GT(bike.MotorRPM, 1000);

  Hold(KeyCode::D);
  Seconds(1.5f);
  EXPECT_GT(bike.transform().forward().x, 0.1f) << "turns right";
  const float lean = std::fabs(Roll(bike));
  EXPECT_GT(lean, 3) << "leans into the turn";
  const float lock = bike.BikeSettings.MaxSteerAngle;
  const float expectedSteer = bike.Steer * lock / Mathf::Clamp(bike.Speed / lock, 1.0f, lock);
  EXPECT_NEAR(bike.Wheels[0].Collider->steerAngle(), expectedSteer, 1.5f);
  EXPECT_LT(std::fabs(bike.Wheels[0].Collider->steerAngle()), 20) << "steering narrows with speed";
  EXPECT_EQ(crashes->crashes, 0);

  Hold(KeyCode::D, false);
  Hold(KeyCode::W, false);
  Seconds(2);
  EXPECT_LT(std::fabs(Roll(bike)), lean / 2) << "straightens up";
  Hold(KeyCode::S);
  const float start = bike.Speed;
  Seconds(8);
  EXPECT_LT(bike.Speed, start);
  for (int i = 0; i < 500 && bike.CurrentGear != 0; ++i) Seconds(kStep);
  EXPECT_EQ(bike.CurrentGear, 0) << "braking to a stop in first selects reverse";
  Seconds(6);
  EXPECT_TRUE(bike.Backwards);
  EXPECT_LT(ForwardSpeed(bike), -3) << "the brake input drives backwards";
  EXPECT_LT(bike.Speed, bike.BikeSettings.LimitBackwardSpeed + 2);

  // Throttle while reversing faster than 5 mph brakes both wheels first, then drives forward.
  ASSERT_GT(bike.Speed, 5);
  Hold(KeyCode::S, false);
  Hold(KeyCode::W);
  Seconds(0.3f);
  EXPECT_EQ(bike.CurrentGear, 0);
  EXPECT_LT(bike.Acceleration, 0);
  for (const WheelComponent& wheel : bike.Wheels)
    EXPECT_FLOAT_EQ(wheel.Collider->brakeTorque(), bike.BikeSettings.BrakePower);
  Seconds(4);
  EXPECT_GE(bike.CurrentGear, 1);
  EXPECT_GT(ForwardSpeed(bike), 3);
  EXPECT_EQ(crashes->crashes, 0);
}

TEST_F(BikeTest, NitroSpendsTheReserveAndRefillsIt) {
  BikeControl& bike = Ride(1);
  Seconds(1);
  input->SetAxis("Vertical_BoostInput", 1);
  Seconds(1);
  EXPECT_TRUE(bike.UsingNitro);
  EXPECT_NEAR(bike.PowerShift, 80, 1) << "20 units a second, two runs a step";
  EXPECT_FLOAT_EQ(bike.CurTorque, bike.BikeSettings.ShiftPower * 10);
  EXPECT_GT(bike.BikeParticles.ShiftParticle1->emissionRate, 0);
  EXPECT_GT(bike.Speed, 5) << "boost opens the throttle";
  input->SetAxis("Vertical_BoostInput", 0);
  Seconds(0.1f);  // the first step still sees the boost of the frame before
  const float refilled = bike.PowerShift;
  EXPECT_GT(refilled, 85);
  Seconds(0.04f);
  EXPECT_NEAR(bike.PowerShift - refilled, 4.8f, 0.3f) << "refills at 120 units a second";
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(bike.PowerShift, 100);
  EXPECT_FLOAT_EQ(bike.CurTorque, bike.BikeSettings.BikePower);
}

// Tips the bike over after each physics step, before the frame's update looks at it.
struct Tipper : Component {
  Ref<Transform> bike;
  void FixedUpdate() override {
    if (bike) bike->SetLocalRotation(Quaternion::Euler(0, 0, 100));
  }
};

TEST_F(BikeTest, OverturnedBikeIsReportedOnlyWithTheRearWheelDown) {
  BikeControl& bike = Ride(0);
  Seconds(1);
  ASSERT_TRUE(bike.Grounded);
  GameObject& tipper = engine_->scene().CreateObject("Tipper");
  auto& tip = tipper.AddComponent<Tipper>();
  // In the air first: the same attitude is no crash.
  bike.SelfRigidbody->SetPosition(bike.transform().position() + Vector3(0, 30, 0));
  tip.bike = bike.transform();
  Seconds(0.1f);
  EXPECT_FALSE(bike.Grounded);
  EXPECT_EQ(crashes->crashes, 0);
  tip.bike = nullptr;
  bike.transform().SetLocalRotation(Quaternion::identity);
  Seconds(4);
  ASSERT_TRUE(bike.Grounded);
  EXPECT_EQ(crashes->crashes, 0);

  // Grounded in the step, rolled over when the frame looks: reported.
  struct GroundedTip : Component {
    BikeControl* target = nullptr;
    void FixedUpdate() override {
      if (target && target->Grounded) target->transform().SetLocalRotation(Quaternion::Euler(0, 0, 100));
    }
  };
  tipper.AddComponent<GroundedTip>().target = &bike;
  Seconds(kStep * 2);
  EXPECT_GE(crashes->crashes, 1);
}

TEST_F(BikeTest, SirenTogglesAndFlashesOnItsTimings) {
  BikeControl& bike = Ride(0);
  SirenHandler& siren = *bike.bikeData.siren;
  EXPECT_FALSE(vehicles->IsActiveVehicleSirenOn()) << "a new bike starts with the siren off";
  ASSERT_TRUE(vehicles->HasActiveVehicleGotSiren());
  siren.SirenTimingsStart[0] = 0.2f;
  siren.SirenTimingsEnd[0] = 0.3f;
  siren.SirenTimingsWait[0] = 0.5f;
  vehicles->ToggleSiren();
  EXPECT_TRUE(vehicles->IsActiveVehicleSirenOn());
  EXPECT_TRUE(siren.sirenAudioSource->isPlaying());
  LightFlare& light = *siren.SirenLights[0];
  struct Sample {
    float at;  // seconds after switching on
    bool lit;
  };
  float now = 0;
  for (const Sample& s : {Sample{0.1f, false}, {0.35f, true}, {0.6f, false}, {0.9f, false}, {1.1f, false},
                          {1.35f, true}, {1.6f, false}}) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(light.enabled(), s.lit) << "at " << s.at << " s";
  }
  vehicles->ToggleSiren();
  EXPECT_FALSE(vehicles->IsActiveVehicleSirenOn());
  EXPECT_FALSE(siren.sirenAudioSource->isPlaying());
  Seconds(0.4f);
  for (const Ref<LightFlare>& each : siren.SirenLights) EXPECT_FALSE(each->enabled());
}

TEST_F(BikeTest, WaterCutsTheSpeedAndRestartsTheLevelAfterHalfASecond) {
  GameObject& water = engine_->scene().CreateObject("Water");
  water.SetTag("Water");
  water.transform().SetPosition({0, 0.5f, 60});
  water.AddComponent<BoxCollider>(Vector3(40, 2, 20)).SetIsTrigger(true);
  BikeControl& bike = Ride(0);
  auto* handler = bike.GetComponent<WaterCollisionHandler>();
  ASSERT_NE(handler, nullptr);
  Seconds(1);
  Hold(KeyCode::W);
  for (int i = 0; i < 1500 && !handler->IsTouchingWater; ++i) Seconds(kStep);
  ASSERT_TRUE(handler->IsTouchingWater);
  EXPECT_LE(bike.SelfRigidbody->velocity().magnitude(), 5.5f);
  Seconds(0.3f);
  EXPECT_EQ(vehicles->restarts, 0);
  GameObject* splash = engine_->scene().Find("SplashSpray");
  ASSERT_NE(splash, nullptr) << "the splash shows before the restart";
  ASSERT_NE(splash->GetComponent<ParticleSystem>(), nullptr);
  const ParticleSystem& spray = *splash->GetComponent<ParticleSystem>();
  EXPECT_GT(spray.particleCount(), 30);
  int rising = 0;
  for (const Particle& drop : spray.particles()) rising += drop.velocity.y > 3 ? 1 : 0;
  EXPECT_GT(rising, spray.particleCount() / 2) << "thrown up out of the water";
  Seconds(0.3f);
  EXPECT_TRUE(handler->HasScriptTriggered);
  EXPECT_EQ(vehicles->restarts, 1) << "the level restarts once";
  Seconds(1);
  EXPECT_EQ(vehicles->restarts, 1);
}

}  // namespace
}  // namespace vandrell::test
