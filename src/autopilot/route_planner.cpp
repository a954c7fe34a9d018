#include "autopilot/route_planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include "traffic/traffic_records.h"

namespace vandrell {
namespace {

constexpr float kJoinGap = 4;  // metres between one lane's end and the next's start that still join
constexpr float kBehindMetres = 4;  // nearer than this, a lane point behind the bike is beside it

float Flat(Vector3 a, Vector3 b) {
  return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

}  // namespace

void RoutePlanner::Build(const MapTrafficData& map) {
  lanes_.clear();
  std::vector<std::vector<int>> index(map.RoadData.size());
  for (size_t r = 0; r < map.RoadData.size(); ++r) {
    for (const Lane& lane : map.RoadData[r].Lanes) {
      index[r].push_back(int(lanes_.size()));
      LaneNode& node = lanes_.emplace_back();
      float metres = 0;
      for (int i = 0; i <= kSamplesPerLane; ++i) {
        const Vector3 p = lane.Bezier.GetPosition(float(i) / kSamplesPerLane, true);
        if (i > 0) metres += Vector3::Distance(node.points.back(), p);
        node.points.push_back(p);
        node.along.push_back(metres);
      }
    }
  }
  for (size_t r = 0; r < map.RoadData.size(); ++r) {
    for (size_t l = 0; l < map.RoadData[r].Lanes.size(); ++l) {
      LaneNode& node = lanes_[size_t(index[r][l])];
      for (const JointLaneData& joint : map.RoadData[r].Lanes[l].JointLanes) {
        if (joint.RoadID < 0 || size_t(joint.RoadID) >= index.size()) continue;
        if (joint.LaneID < 0 || size_t(joint.LaneID) >= index[size_t(joint.RoadID)].size())
          continue;
        node.next.push_back(index[size_t(joint.RoadID)][size_t(joint.LaneID)]);
      }
    }
  }
  // Lanes that meet without a joint (the traffic never turns there, a bike may).
  for (size_t a = 0; a < lanes_.size(); ++a) {
    for (size_t b = 0; b < lanes_.size(); ++b) {
      if (a == b || Flat(lanes_[a].points.back(), lanes_[b].points.front()) > kJoinGap) continue;
      std::vector<int>& next = lanes_[a].next;
      if (std::find(next.begin(), next.end(), int(b)) == next.end()) next.push_back(int(b));
    }
  }
}

float RoutePlanner::DistanceToLanes(Vector3 point) const {
  float best = std::numeric_limits<float>::max();
  for (const LaneNode& lane : lanes_)
    for (const Vector3& p : lane.points) best = std::min(best, Flat(p, point));
  return best;
}

Vector3 RoutePlanner::LanePoint(uint32_t pick) const {
  if (lanes_.empty()) return {};
  const LaneNode& lane = lanes_[pick % lanes_.size()];
  return lane.points[(pick / uint32_t(lanes_.size())) % lane.points.size()];
}

Route RoutePlanner::Plan(Vector3 from, Vector3 heading, Vector3 goal, float goalReach,
                         const ClearPath& clearPath) const {
  Route route;
  if (lanes_.empty()) {
    route.whyNot = "the map has no lanes";
    return route;
  }
  const size_t n = lanes_.size();
  // Where on each lane the goal is nearest, when within reach.
  std::vector<int> goalIndex(n, -1);
  std::vector<float> goalGap(n, 0);
  bool anyNear = false, anyGoal = false;
  for (size_t l = 0; l < n; ++l) {
    float best = goalReach;
    for (size_t i = 0; i < lanes_[l].points.size(); ++i) {
      const float d = Flat(lanes_[l].points[i], goal);
      if (d > best) continue;
      anyNear = true;
      if (clearPath && !clearPath(lanes_[l].points[i], goal)) continue;
      best = d;
      goalIndex[l] = int(i);
    }
    if (goalIndex[l] >= 0) {
      goalGap[l] = best;
      anyGoal = true;
    }
  }
  if (!anyGoal) {
    route.whyNot =
        anyNear ? "walled off from every lane within " + FloatText(std::round(goalReach)) + " m"
                : "no lane within " + FloatText(std::round(goalReach)) + " m";
    return route;
  }
  // Two states per lane: joined part-way from where the bike is (state l), and entered at its
  // start from another lane (state n + l), so a goal just behind the bike on its own lane is
  // reached by going round. cost: metres to the lane's start (part-way: minus the part skipped).
  constexpr float kNone = std::numeric_limits<float>::max();
  std::vector<float> cost(2 * n, kNone);
  std::vector<int> entry(2 * n, 0), previous(2 * n, -1);
  Vector3 flatHeading(heading.x, 0, heading.z);
  if (flatHeading.sqrMagnitude() > 1e-4f) flatHeading = flatHeading.normalized();
  for (size_t l = 0; l < n; ++l) {
    const LaneNode& lane = lanes_[l];
    for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
      const float d = Flat(lane.points[i], from);
      if (d > kStartReach) continue;
      // A lane across the corner of a block is not joined through its buildings.
      if (clearPath && !clearPath(from, lane.points[i])) continue;
      Vector3 dir = lane.points[i + 1] - lane.points[i];
      dir.y = 0;
      Vector3 toPoint = lane.points[i] - from;
      toPoint.y = 0;
      // Turning round: a lane running the other way, or a point behind the bike.
      const bool facesAway =
          dir.sqrMagnitude() > 1e-4f && Vector3::Dot(dir.normalized(), flatHeading) < 0;
      const bool behind = d > kBehindMetres && Vector3::Dot(toPoint / d, flatHeading) < 0;
      const float turn = facesAway || behind ? kTurnPenalty : 0;
      const float c = d + turn - lane.along[i];
      if (c < cost[l]) {
        cost[l] = c;
        entry[l] = int(i);
      }
    }
  }
  // Off every lane (a park, a plaza, after a jump): ride straight to the nearest lane point.
  if (std::none_of(cost.begin(), cost.begin() + long(n), [](float c) { return c < kNone; })) {
    float nearest = kNone;
    for (size_t l = 0; l < n; ++l) {
      for (size_t i = 0; i + 1 < lanes_[l].points.size(); ++i) {
        const float d = Flat(lanes_[l].points[i], from);
        if (d < nearest) {
          nearest = d;
          std::fill(cost.begin(), cost.end(), kNone);
          cost[l] = d - lanes_[l].along[i];
          entry[l] = int(i);
        }
      }
    }
  }
  using Item = std::pair<float, size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (size_t l = 0; l < n; ++l)
    if (cost[l] < kNone) open.push({cost[l], l});
  float best = kNone;
  size_t bestState = 0;
  bool found = false;
  while (!open.empty()) {
    const auto [c, state] = open.top();
    open.pop();
    if (c > cost[state]) continue;
    if (c >= best) break;
    const size_t l = state % n;
    const LaneNode& lane = lanes_[l];
    if (const int g = goalIndex[l]; g >= entry[state]) {
      const float total = c + lane.along[size_t(g)] + goalGap[l] * 2;
      if (total < best) {
        best = total;
        bestState = state;
        found = true;
      }
    }
    const float out = c + lane.along.back();
    for (int next : lane.next) {
      const size_t to = n + size_t(next);
      if (out < cost[to]) {
        cost[to] = out;
        previous[to] = int(state);
        open.push({out, to});
      }
    }
  }
  if (!found) {
    route.whyNot = "no route over the lanes";
    return route;
  }
  // The route starts where the bike is, so it is on its route from the first frame.
  route.points.push_back({from, 0});
  std::vector<size_t> chain;
  for (int state = int(bestState); state >= 0; state = previous[size_t(state)])
    chain.push_back(size_t(state));
  std::reverse(chain.begin(), chain.end());
  for (size_t k = 0; k < chain.size(); ++k) {
    const size_t l = chain[k] % n;
    const LaneNode& lane = lanes_[l];
    const size_t first = size_t(entry[chain[k]]);
    const size_t last = k + 1 == chain.size() ? size_t(goalIndex[l]) : lane.points.size() - 1;
    for (size_t i = first; i <= last; ++i) {
      if (!route.points.empty() && Flat(route.points.back().position, lane.points[i]) < 0.5f)
        continue;
      route.points.push_back({lane.points[i], 0});
    }
  }
  route.points.push_back({goal, 0});
  route.metres = best;
  return route;
}

}  // namespace vandrell
