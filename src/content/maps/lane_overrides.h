#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_records.h"

namespace vandrell {

// One hand-edited lane: its new geometry replaces the generated one. Joints and wait flags stay
// as generated, so an edit that moves an end is caught by the lane checker as a broken joint.
struct LaneOverride {
  int road = 0;
  int lane = 0;
  Vector3 start;                       // metres, world
  Vector3 end;                         // metres, world
  std::vector<Vector3> controlPoints;  // 0, 1 or 2 in use
};

// data/maps/map<id>_lanes.json beside the map's parameters.
std::filesystem::path LaneOverridesFile(const std::filesystem::path& paramsFile);

// The file's edits; none when it does not exist. Throws DataError naming the file and
// the key on a malformed entry.
std::vector<LaneOverride> LoadLaneOverrides(const std::filesystem::path& file);
// False when the file could not be written.
bool SaveLaneOverrides(const std::filesystem::path& file, const std::vector<LaneOverride>& edits);

// Puts each edit's geometry on its lane and bakes the lane's length and directions again.
// Throws DataError naming `source` and the lane when an edit names a lane the network lacks
// or leaves one without length.
void ApplyLaneOverrides(MapTrafficData& traffic, const std::vector<LaneOverride>& edits,
                        const std::string& source);

// The edit that reproduces a lane's current geometry.
LaneOverride CaptureLaneOverride(const MapTrafficData& traffic, int road, int lane);

}  // namespace vandrell
