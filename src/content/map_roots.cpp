#include "content/map_roots.h"

#include <string>

namespace vandrell {

MapRoots BuildMapRoots(Scene& scene, const DataValue& session) {
  static constexpr const char* kMapNames[] = {"Map0_City", "Map1_City", "Map2_ComingSoon", "Map3_Garage"};
  const DataValue& spawns = session["placeholderSpawnPoints"];
  MapRoots maps;
  for (size_t id = 0; id < std::size(kMapNames); ++id) {
    GameObject& root = scene.CreateObject(kMapNames[id]);
    GameObject& spawn = scene.CreateObject("SpawnPoint", &root.transform());
    const DataValue& p = spawns[id];
    spawn.transform().SetPosition({p[0].AsFloat(), p[1].AsFloat(), p[2].AsFloat()});
    maps.roots.emplace_back(root);
    maps.spawnPoints.emplace_back(spawn.transform());
  }
  return maps;
}

}  // namespace vandrell
