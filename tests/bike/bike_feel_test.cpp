// How the ridden bike feels on a flat road: tyre slip under steady throttle, the time to 60 mph,
// the bite of the brake and the stopping distance. The figures print for the closing notes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bike_fixture.h"

namespace vandrell::test {
namespace {

float RearSlip(const BikeControl& bike) {
  WheelHit hit;
  return bike.Wheels[1].Collider->GetGroundHit(hit) ? hit.forwardSlip : 0.0f;
}

class BikeFeelTest : public BikeTest {
 protected:
  // Full throttle from where the bike is until it reaches the speed; seconds taken, or -1.
  float ThrottleTo(BikeControl& bike, float mph) {
    Hold(KeyCode::S, false);
    Hold(KeyCode::W);
    for (int i = 0; i < 2000; ++i) {
      Seconds(kStep);
      if (bike.Speed > 15) {  // past the launch from standstill
        maxSlip = std::max(maxSlip, RearSlip(bike));
        sumSlip += RearSlip(bike);
        ++samples;
      }
      if (bike.Speed >= mph) return float(i + 1) * kStep;
    }
    return -1;
  }
  // Brakes to a stop: metres and seconds taken, and the mph lost in the first 0.4 s.
  void BrakeToStop(BikeControl& bike, float& metres, float& seconds, float& firstLoss) {
    Hold(KeyCode::W, false);
    Hold(KeyCode::S);
    const Vector3 from = bike.transform().position();
    const float start = bike.Speed;
    seconds = 0;
    firstLoss = -1;
    for (int i = 0; i < 1000 && bike.Speed > 1; ++i) {
      Seconds(kStep);
      seconds += kStep;
      if (firstLoss < 0 && seconds >= 0.4f - 1e-4f) firstLoss = start - bike.Speed;
    }
    metres = Vector3::Distance(from, bike.transform().position());
    Hold(KeyCode::S, false);
    Seconds(0.5f);  // let reverse go by
  }

  float maxSlip = 0, sumSlip = 0;
  int samples = 0;
};

TEST_F(BikeFeelTest, SteadyThrottleGripsTheRoadAndTheBrakeBitesAtOnce) {
  BikeControl& bike = Ride(0);
  Seconds(1);
  ASSERT_GT(ThrottleTo(bike, 21), 0);
  float metres = 0, seconds = 0, lostAt21 = 0;
  BrakeToStop(bike, metres, seconds, lostAt21);
  std::printf("[ figures  ] brake at 21 mph under throttle: %.1f mph lost in the first 0.4 s, stopped in %.1f m\n",
              lostAt21, metres);
  EXPECT_GT(lostAt21, 1.3f) << "the brake bites within 0.4 s";

  maxSlip = sumSlip = 0;
  samples = 0;
  const float to60 = ThrottleTo(bike, 60);
  const float meanSlip = samples ? sumSlip / float(samples) : 0;
  std::printf("[ figures  ] 0-60 mph %.1f s; rear forward slip from 15 mph: mean %.2f, max %.2f\n", to60, meanSlip,
              maxSlip);
  ASSERT_GT(to60, 0) << "reaches 60 mph";
  EXPECT_LT(to60, 10.2f);
  float lost = 0;
  BrakeToStop(bike, metres, seconds, lost);
  std::printf("[ figures  ] 60-0 mph in %.1f m and %.1f s\n", metres, seconds);
  EXPECT_LT(metres, 60) << "metres from 60 mph";
}

// Full lock held at a steady speed: how fast the heading turns and how tight the circle is.
TEST_F(BikeFeelTest, FullLockAtLowSpeedTurnsTightAndQuick) {
  struct Case {
    float mph;
    float minYawRate;  // degrees per second
  };
  for (const Case& c : {Case{12, 36}, Case{25, 25}, Case{45, 16}}) {
    BikeControl& bike = Ride(0);
    Seconds(1);
    Hold(KeyCode::W);
    for (int i = 0; i < 2000 && bike.Speed < c.mph; ++i) Seconds(kStep);
    Hold(KeyCode::D);
    Seconds(0.5f);  // into the turn
    float turned = 0, mph = 0;
    int steps = 0;
    float last = bike.transform().eulerAngles().y;
    for (; steps < 100; ++steps) {
      // Throttle only as needed to hold the speed, as a rider does through a bend.
      Hold(KeyCode::W, bike.Speed < c.mph);
      Seconds(kStep);
      const float now = bike.transform().eulerAngles().y;
      turned += Mathf::DeltaAngle(last, now);
      last = now;
      mph += bike.Speed;
    }
    Hold(KeyCode::D, false);
    Hold(KeyCode::W, false);
    const float seconds = steps * kStep, rate = turned / seconds, speed = mph / steps;
    const float radius = speed / 2.23694f / (rate * Mathf::Deg2Rad);
    std::printf("[ figures  ] full lock at %.0f mph: %.0f degrees a second, a circle of %.1f m radius\n", speed, rate,
                radius);
    EXPECT_GT(rate, c.minYawRate) << c.mph << " mph";
    EXPECT_EQ(crashes->crashes, 0);
  }
}

}  // namespace
}  // namespace vandrell::test
