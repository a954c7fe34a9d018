#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

struct MapTrafficData;

// One point of a ride: where to go, and the speed to hold there (0: the rider chooses).
struct RoutePoint {
  Vector3 position;
  float speedMph = 0;
};

struct Route {
  std::vector<RoutePoint> points;
  float metres = 0;
  std::string whyNot;  // empty when found
  bool found() const { return whyNot.empty(); }
};

// The traffic lanes of the active map as a graph (a lane leads into its joined lanes, and into any
// lane that starts where it ends), searched with Dijkstra from the lanes near the bike to the lane
// point nearest the goal; the last metres to the goal are off the lane.
class RoutePlanner {
 public:
  static constexpr int kSamplesPerLane = 8;
  static constexpr float kStartReach = 30;  // metres from the bike to a lane it can join
  // Metres that joining a lane facing away from the bike, or at a point behind it, costs: a slow
  // U-turn between kerbs often ends against one (and the bike on its side), so going on through
  // the next junction and round the block is preferred unless that is much longer.
  static constexpr float kTurnPenalty = 120;

  void Build(const MapTrafficData& map);
  bool empty() const { return lanes_.empty(); }
  // Distance from a point to the nearest lane point, metres (a large number without lanes).
  float DistanceToLanes(Vector3 point) const;
  // A lane point picked by a number (any number maps to one), for riding about.
  Vector3 LanePoint(uint32_t pick) const;
  // Whether a bike can ride straight from one point to another (nothing solid between).
  using ClearPath = std::function<bool(Vector3 from, Vector3 to)>;
  // goalReach: how far the goal may lie from the lane point the ride leaves the lane at; that
  // point must have a clear path to the goal when clearPath is given, and so must the lane
  // point the ride joins at from the bike.
  Route Plan(Vector3 from, Vector3 heading, Vector3 goal, float goalReach,
             const ClearPath& clearPath = {}) const;

 private:
  struct LaneNode {
    std::vector<Vector3> points;  // kSamplesPerLane + 1 along the curve
    std::vector<float> along;     // metres from the start to each point
    std::vector<int> next;        // lanes it leads into
  };
  std::vector<LaneNode> lanes_;
};

}  // namespace vandrell
