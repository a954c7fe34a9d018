#include "bike_fixture.h"

namespace vandrell::test {
namespace {

TEST(FixDegrees, FoldsIntoHalfOpenRange) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{360, 0}, {180, 180}, {190, -170}, {-180, 180}, {-10, -10}, {725, 5}, {275, -85}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(BikeControl::FixDegrees(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(VehicleController::GetFixedDegrees(c.in), c.out) << c.in;
  }
}

TEST_F(BikeTest, RatingsBecomeRiddenValues) {
  BikeConfig& config = *vehicles->bikes[0];
  config.bikeSpeed = 0.5f;
  config.bikeAcceleration = 0;
  config.bikeHandling = 1;
  config.bikeStrength = 0.7f;
  BikeControl& bike = Ride(0);
  const BikeSetting& s = bike.BikeSettings;
  EXPECT_FLOAT_EQ(s.BikePower, 325);
  EXPECT_FLOAT_EQ(s.ShiftPower, 220);
  EXPECT_FLOAT_EQ(s.BrakePower, 20000);
  EXPECT_FLOAT_EQ(s.MaxTurn, 4);
  EXPECT_FLOAT_EQ(s.Stiffness, 1.2f);
  EXPECT_FLOAT_EQ(s.LimitBackwardSpeed, 20);
  EXPECT_FLOAT_EQ(s.LimitForwardSpeed, 175);
  EXPECT_EQ(s.Gears, (std::vector<float>{-5, 9, 4, 3, 2}));
  EXPECT_FLOAT_EQ(s.Springs, 35000);
  EXPECT_EQ(s.ShiftCenter, Vector3::zero);
  EXPECT_FLOAT_EQ(bike.bikeData.Strength, 0.7f);
  EXPECT_TRUE(bike.bikeData.siren) << "every bike carries a siren";
  EXPECT_EQ(bike.bikeData.Container.get(), &bike.gameObject());
  EXPECT_EQ(vehicles->GetActiveVehicle(), &bike.bikeData);

  // Set-up: two physics wheels in the centre plane, only the rear driven, only the front steering.
  ASSERT_EQ(bike.Wheels.size(), 2u);
  EXPECT_EQ(bike.Wheels[0].MaxSteer, vehicles->activeBikeConfig->maxSteerAngle) << "the catalogue's steering lock";
  EXPECT_EQ(bike.Wheels[1].MaxSteer, 0);
  EXPECT_FALSE(bike.Wheels[0].Drive);
  EXPECT_TRUE(bike.Wheels[1].Drive);
  EXPECT_TRUE(bike.Wheels[1].SelfWheelSkidmarks);
  EXPECT_FALSE(bike.Wheels[0].SelfWheelSkidmarks);
  for (const WheelComponent& wheel : bike.Wheels) {
    EXPECT_EQ(wheel.Collider->transform().localPosition().x, 0);
    EXPECT_EQ(wheel.Collider->transform().parent(), &bike.transform());
    EXPECT_FLOAT_EQ(wheel.Collider->radius(), 0.35f);
    EXPECT_FLOAT_EQ(wheel.Collider->suspensionSpring().targetPosition, 0);
    EXPECT_FLOAT_EQ(wheel.Collider->sidewaysFriction().extremumSlip, 0.2f);
  }
  EXPECT_EQ(bike.CurrentGear, 0) << "a new bike starts in reverse";
  EXPECT_EQ(bike.Slip, 0);
  EXPECT_EQ(bike.PowerShift, 100);
}

TEST_F(BikeTest, ShiftsAreRateLimited) {
  BikeControl& bike = Ride(0);
  TimeState& clock = engine_->time();
  bike.CurrentGear = 1;
  bike.ShiftUp();
  EXPECT_EQ(bike.CurrentGear, 2);
  bike.ShiftUp();
  EXPECT_EQ(bike.CurrentGear, 2) << "a second up-shift within a second is refused";
  clock.time += 0.5;
  bike.ShiftDown();
  EXPECT_EQ(bike.CurrentGear, 2) << "so is a down-shift";
  clock.time += 0.51;
  bike.ShiftDown();
  EXPECT_EQ(bike.CurrentGear, 1);
  EXPECT_FLOAT_EQ(bike.ShiftTime, 2);
  clock.time += 0.11;
  bike.ShiftDown();
  EXPECT_EQ(bike.CurrentGear, 0) << "a down-shift 0.1 s after a down-shift is taken";
  clock.time += 1;
  bike.ShiftDown();
  EXPECT_EQ(bike.CurrentGear, 0) << "nothing below reverse";
  bike.CurrentGear = 4;
  bike.ShiftUp();
  EXPECT_EQ(bike.CurrentGear, 4) << "nothing above the top gear";
}

TEST_F(BikeTest, EngineSpeedAboveLimitDropsTo5200) {
  BikeControl& bike = Ride(0);
  Seconds(0.5f);
  bike.MotorRPM = 6000;
  bike.FixedUpdate();
  EXPECT_FLOAT_EQ(bike.MotorRPM, 5200);
}

}  // namespace
}  // namespace vandrell::test
