#pragma once

#include "content/maps/city_plan.h"

namespace vandrell {

// The parts of a city that stand on the blocks. Each step draws from its own random stream
// and keeps clear of what the earlier steps placed: ramps and their landings first, then
// collectables, then buildings, trees, lamps and props.
void PlaceRamps(CityPlan& plan);
void PlaceCollectables(CityPlan& plan);
void PlaceBuildings(CityPlan& plan);
void PlaceStreetFurniture(CityPlan& plan);
void PlaceSpawn(CityPlan& plan);

// Where a bike leaving the ramp's lip at the design speed comes down on the block's ground.
Vector3 RampLanding(const Ramp& ramp, const Block& block, float kerbHeight);

inline constexpr float kRampDesignSpeed = 20.0f;  // metres per second (45 mph)
// Straight ground kept free before a ramp's foot: a bike leaving the kerb lane needs it to come
// up to the design speed. On a park or plaza all of it lies inside the block, from its kerb.
inline constexpr float kRampRunUp = 30.0f;  // metres
// Free ground kept beyond a ramp's landing, to ride the jump out.
inline constexpr float kRampRideOut = 10.0f;  // metres

// The ground a ramp needs free, as a centre line on the plan: from the start of its run-up to
// the end of its ride-out.
inline Vector3 RampRunUpStart(const Ramp& ramp) {
  const Vector3 dir = Quaternion::Euler(0.0f, ramp.yaw, 0.0f) * Vector3::forward;
  return ramp.base - Vector3(dir.x, 0.0f, dir.z) * kRampRunUp;
}
inline Vector3 RampRideOutEnd(const Ramp& ramp) {
  const Vector3 dir = Quaternion::Euler(0.0f, ramp.yaw, 0.0f) * Vector3::forward;
  return ramp.landing + Vector3(dir.x, 0.0f, dir.z) * kRampRideOut;
}

// The ground point inside the block at x, z.
inline Vector3 OnBlock(const Block& block, float x, float z, float kerbHeight) {
  return {x, block.SurfaceY(x, z, kerbHeight), z};
}

}  // namespace vandrell
