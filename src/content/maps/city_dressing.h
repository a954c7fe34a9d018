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

// The ground point inside the block at x, z.
inline Vector3 OnBlock(const Block& block, float x, float z, float kerbHeight) {
  return {x, block.SurfaceY(x, z, kerbHeight), z};
}

}  // namespace vandrell
