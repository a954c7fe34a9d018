#pragma once

#include <vector>

#include "content/data_reader.h"
#include "platform/engine.h"

namespace vandrell {

// The root object and spawn point of every map id (0 to 3, the garage last).
struct MapRoots {
  std::vector<Ref<GameObject>> roots;
  std::vector<Ref<Transform>> spawnPoints;
};

// Builds the four maps; placeholders (an empty root and a spawn point each) until the city
// maps are generated here.
MapRoots BuildMapRoots(Scene& scene, const DataValue& session);

}  // namespace vandrell
