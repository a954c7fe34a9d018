// Checks the lane network of the generated cities and draws them from above.
//
//   lanecheck [--map N]... [--params FILE]... [--png DIR] [--scale METRES_PER_PIXEL]
//
// Without --map or --params it checks maps 0, 1 and 2. Exit status 1 when a map has a
// network fault or holds fewer cars than its level entry spawns.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/maps/city_generator.h"
#include "content/maps/lane_check.h"
#include "map_picture.h"
#include "platform/cli/command_line.h"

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
  eng::CommandLine line(VANDRELL_COMMAND, "Checks the lane networks of the generated cities and draws them from above.");
  std::vector<int> mapIds;
  std::vector<std::string> paramFiles;
  std::string pngFolder;
  float scale = 0.5f;
  line.Numbers("--map N", mapIds, "Check map N (0-2; may be given more than once)", 0, 2);
  line.Texts("--params FILE", paramFiles, "Check the map of a parameter FILE (may be given more than once)");
  line.Text("--png DIR", pngFolder, "Draw each checked map as DIR/mapN.png");
  line.Number("--scale M", scale, "Metres per pixel of the pictures (default 0.5)", 0.01f, 100.0f);
  line.Footer("Without --map or --params it checks maps 0, 1 and 2. Exit status 1 when a map has a network fault "
              "or holds fewer cars than its level entry spawns.");
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  std::vector<MapParams> maps;
  try {
    for (int id : mapIds) maps.push_back(LoadMapParams(id));
    for (const std::string& file : paramFiles) maps.push_back(LoadMapParams(std::filesystem::path(file)));
    if (maps.empty()) {
      for (int id = 0; id < 3; ++id) maps.push_back(LoadMapParams(id));
    }
  } catch (const std::exception& e) {
    return line.Fail(e.what());
  }
  bool allOk = true;
  for (const MapParams& params : maps) allOk = CheckOne(params, pngFolder, scale) && allOk;
  return allOk ? 0 : 1;
} catch (const eng::DataError& e) {
  std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
  return 2;
}
