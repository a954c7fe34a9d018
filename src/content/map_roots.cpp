#include "content/map_roots.h"

#include "content/maps/map_scene.h"

namespace vandrell {

MapRoots BuildMapRoots(Scene& scene, const std::vector<CityPlan>& cities) {
  MapRoots maps;
  for (const MapSceneObjects& map : BuildAllMapScenes(scene, cities)) {
    maps.roots.push_back(map.root);
    maps.spawnPoints.push_back(map.spawnPoint);
  }
  return maps;
}

}  // namespace vandrell
