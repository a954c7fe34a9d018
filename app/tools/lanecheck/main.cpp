// Checks the lane network of the generated cities and draws them from above.
//
//   lanecheck [--map N]... [--params FILE]... [--png DIR] [--scale METRES_PER_PIXEL]
//
// Without --map or --params it checks maps 0, 1 and 2. Exit status 1 when a map has a
// network fault or holds fewer cars than its level entry spawns.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/maps/city_generator.h"
#include "content/maps/lane_check.h"
#include "map_picture.h"

using namespace vandrell;

namespace {

// Cars the level entry puts on each map.
int RequiredCars(int mapId) {
  switch (mapId) {
    case 0:
      return 100;
    case 1:
      return 300;
    default:
      return 0;
  }
}

void Usage() {
  std::fprintf(stderr,
               "usage: lanecheck [--map N]... [--params FILE]... [--png DIR] [--scale M]\n");
}

bool CheckOne(const MapParams& params, const std::string& pngFolder, float scale) {
  const CityPlan plan = GenerateCity(params);
  const LaneCheckReport r = CheckLaneNetwork(plan.traffic, plan.spawn.position);
  int counts[3] = {0, 0, 0};
  for (const CollectableSpot& c : plan.collectables) ++counts[static_cast<int>(c.type)];
  const int required = RequiredCars(params.mapId);
  std::printf("map %d (%s)\n", params.mapId, params.name.c_str());
  if (!params.laneOverrides.empty()) {
    std::printf("  %zu hand-edited lanes from %s\n", params.laneOverrides.size(),
                params.laneOverridesSource.c_str());
  }
  std::printf("  roads %d, lanes %d (%d across junctions), %.1f km of road lanes\n", r.roads,
              r.lanes, r.intersectionLanes, r.totalLaneLength / 1000.0f);
  std::printf("  unreachable %d, cannot return %d, dead ends %d, broken joints %d\n", r.unreachable,
              r.cannotReturn, r.deadEnds, r.brokenJoints);
  std::printf("  direction errors %d, length errors %d, unguarded crossings %d\n",
              r.directionErrors, r.lengthErrors, r.unguardedCrossings);
  std::printf("  holds %d cars at 15 m, none within 100 m of the spawn (level entry needs %d)\n",
              r.carCapacity, required);
  std::printf("  collectables: %d donuts, %d badges, %d stunt jumps; %zu ramps, %zu buildings\n",
              counts[0], counts[1], counts[2], plan.ramps.size(), plan.buildings.size());
  for (const std::string& line : r.problems) std::printf("  ! %s\n", line.c_str());
  const bool ok = r.clean() && r.carCapacity >= required;
  if (!pngFolder.empty()) {
    const std::string path =
        (std::filesystem::path(pngFolder) / ("map" + std::to_string(params.mapId) + ".png"))
            .string();
    if (WriteMapPicture(plan, path, scale)) {
      std::printf("  picture: %s\n", path.c_str());
    } else {
      std::printf("  ! could not write %s\n", path.c_str());
      return false;
    }
  }
  std::printf("  %s\n", ok ? "OK" : "FAULTY");
  return ok;
}

}  // namespace

int main(int argc, char** argv) try {
  std::vector<MapParams> maps;
  std::string pngFolder;
  float scale = 0.5f;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--map" && hasValue) {
        maps.push_back(LoadMapParams(std::atoi(argv[++i])));
      } else if (arg == "--params" && hasValue) {
        maps.push_back(LoadMapParams(std::filesystem::path(argv[++i])));
      } else if (arg == "--png" && hasValue) {
        pngFolder = argv[++i];
      } else if (arg == "--scale" && hasValue) {
        scale = std::strtof(argv[++i], nullptr);
        if (!(scale > 0.0f)) {
          Usage();
          return 2;
        }
      } else {
        Usage();
        return 2;
      }
    }
    if (maps.empty()) {
      for (int id = 0; id < 3; ++id) maps.push_back(LoadMapParams(id));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanecheck: %s\n", e.what());
    return 2;
  }
  bool allOk = true;
  for (const MapParams& params : maps) allOk = CheckOne(params, pngFolder, scale) && allOk;
  return allOk ? 0 : 1;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, "lanecheck: %s\n", e.what());
  return 2;
}
