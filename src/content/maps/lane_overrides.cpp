#include "content/maps/lane_overrides.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "content/data_reader.h"

namespace vandrell {

namespace {

Vector3 ReadPoint(const DataValue& v) {
  if (v.size() != 3) throw DataError("a point is three numbers [x, y, z]");
  // Far beyond any map (the largest city is about 1.5 km across), but finite: a point out
  // there only makes a lane the checker refuses.
  constexpr float kReach = 1e7f;
  return {v[0].AsFloat(-kReach, kReach), v[1].AsFloat(-kReach, kReach), v[2].AsFloat(-kReach, kReach)};
}

// Nine significant digits bring every float back bit for bit.
std::string PointText(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof text, "[%.9g, %.9g, %.9g]", p.x, p.y, p.z);
  return text;
}

}  // namespace

std::filesystem::path LaneOverridesFile(const std::filesystem::path& paramsFile) {
  std::filesystem::path file = paramsFile;
  file.replace_filename(paramsFile.stem().string() + "_lanes.json");
  return file;
}

std::vector<LaneOverride> LoadLaneOverrides(const std::filesystem::path& file) {
  std::vector<LaneOverride> edits;
  if (!std::filesystem::exists(file)) return edits;
  const DataValue root = DataValue::ReadFile(file);
  const DataValue& lanes = root["lanes"];
  for (size_t i = 0; i < lanes.Size(100'000); ++i) {
    const DataValue& entry = lanes[i];
    LaneOverride edit;
    edit.road = entry["road"].AsInt(0, 1'000'000);
    edit.lane = entry["lane"].AsInt(0, 1'000);
    try {
      edit.start = ReadPoint(entry["start"]);
      edit.end = ReadPoint(entry["end"]);
      const DataValue& controls = entry["controlPoints"];
      if (controls.size() > 2) throw DataError("at most 2 control points");
      for (size_t c = 0; c < controls.size(); ++c) edit.controlPoints.push_back(ReadPoint(controls[c]));
    } catch (const std::runtime_error& e) {
      throw DataError(file.filename().string() + ": lanes[" + std::to_string(i) + "]: " + e.what());
    }
    edits.push_back(std::move(edit));
  }
  return edits;
}

bool SaveLaneOverrides(const std::filesystem::path& file, const std::vector<LaneOverride>& edits) {
  std::string text = "{\n  \"lanes\": [";
  for (size_t i = 0; i < edits.size(); ++i) {
    const LaneOverride& e = edits[i];
    text += i ? ",\n    {" : "\n    {";
    text += "\"road\": " + std::to_string(e.road) + ", \"lane\": " + std::to_string(e.lane);
    text += ", \"start\": " + PointText(e.start) + ", \"end\": " + PointText(e.end);
    text += ", \"controlPoints\": [";
    for (size_t c = 0; c < e.controlPoints.size(); ++c) {
      text += (c ? ", " : "") + PointText(e.controlPoints[c]);
    }
    text += "]}";
  }
  text += edits.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return Files::WriteAllText(file, text);
}

void ApplyLaneOverrides(MapTrafficData& traffic, const std::vector<LaneOverride>& edits,
                        const std::string& source) {
  for (const LaneOverride& e : edits) {
    if (e.road < 0 || e.road >= static_cast<int>(traffic.RoadData.size()) || e.lane < 0 ||
        e.lane >= static_cast<int>(traffic.RoadData[e.road].Lanes.size())) {
      throw DataError(source + ": no lane " + std::to_string(e.lane) + " on road " + std::to_string(e.road));
    }
    LaneBezierHandler& b = traffic.RoadData[e.road].Lanes[e.lane].Bezier;
    b.StartPoint = e.start;
    b.EndPoint = e.end;
    b.BezierPoints = e.controlPoints;
    b.Rebake();
    // Traffic moves along a lane by distance over length: a lane of no length puts its cars
    // at NaN.
    constexpr float kMinLength = 0.1f;  // metres
    if (!(b.CachedLength >= kMinLength)) {
      throw DataError(source + ": lane " + std::to_string(e.lane) + " on road " + std::to_string(e.road) +
                      " is shorter than 0.1 m (its points lie on one spot)");
    }
  }
}

LaneOverride CaptureLaneOverride(const MapTrafficData& traffic, int road, int lane) {
  const LaneBezierHandler& b = traffic.RoadData.at(road).Lanes.at(lane).Bezier;
  return {road, lane, b.StartPoint, b.EndPoint, b.BezierPoints};
}

}  // namespace vandrell
