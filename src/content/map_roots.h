#pragma once

#include <vector>

#include "content/maps/city_plan.h"
#include "platform/engine.h"

namespace vandrell {

// The root object and spawn point of every map id (0 to 3, the garage last).
struct MapRoots {
  std::vector<Ref<GameObject>> roots;
  std::vector<Ref<Transform>> spawnPoints;
};

// Puts the generated cities (map ids 0 to 2) and the garage into the scene.
MapRoots BuildMapRoots(Scene& scene, const std::vector<CityPlan>& cities);

}  // namespace vandrell
