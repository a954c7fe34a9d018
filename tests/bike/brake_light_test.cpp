// The tail lamp of the ridden bike glows dimly while riding and brightly while braking.
#include "bike_fixture.h"
#include "content/templates/brake_light.h"

namespace vandrell::test {
namespace {

TEST_F(BikeTest, TheTailLampBrightensWhileTheBikeBrakes) {
  BikeControl& bike = Ride(0);
  const BrakeLight* lamp = bike.GetComponent<BrakeLight>();
  ASSERT_NE(lamp, nullptr);
  ASSERT_FALSE(lamp->slots.empty());
  // Reads the red emission of the lamp's first material slot afresh on each call, so it follows
  // the lamp over time.
  auto glow = [&] { return lamp->body->materials()[size_t(lamp->slots[0])].emission.r; };
  Hold(KeyCode::W);
  Seconds(4);
  // The baseline for both brake checks, which compare against it as a ratio.
  const float riding = glow();
  EXPECT_GT(riding, 0.1f) << "a tail lamp is never dark";
  Hold(KeyCode::W, false);
  Hold(KeyCode::S);
  Seconds(0.3f);
  // Guards the next check: once the bike has stopped, S selects reverse and no longer means
  // braking.
  ASSERT_GT(bike.Speed, 5) << "still rolling forwards";
  EXPECT_GT(glow(), riding * 2.5f) << "the brake pedal";
  Hold(KeyCode::S, false);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(glow(), riding);
  Hold(KeyCode::Space);
  Seconds(0.1f);
  EXPECT_GT(glow(), riding * 2.5f) << "the handbrake";
}

}  // namespace
}  // namespace vandrell::test
