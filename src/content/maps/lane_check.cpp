#include "content/maps/lane_check.h"

#include <deque>

#include "content/maps/lane_network.h"

namespace vandrell {

namespace {

constexpr size_t kMaxProblemLines = 40;

struct LaneGraph {
  std::vector<int> firstOfRoad;
  std::vector<std::vector<int>> next, previous;
};

std::vector<bool> Reach(const std::vector<std::vector<int>>& edges, int from) {
  std::vector<bool> seen(edges.size(), false);
  if (edges.empty()) return seen;
  std::deque<int> open{from};
  seen[from] = true;
  while (!open.empty()) {
    const int n = open.front();
    open.pop_front();
    for (int m : edges[n]) {
      if (!seen[m]) {
        seen[m] = true;
        open.push_back(m);
      }
    }
  }
  return seen;
}

}  // namespace

float MeasuredLaneLength(const LaneBezierHandler& lane) {
  LaneBezierHandler fresh = lane;
  fresh.CachedLength = 0.0f;
  return fresh.GetLength(10);
}

LaneCheckReport CheckLaneNetwork(const MapTrafficData& traffic, Vector3 spawn,
                                 const LaneCheckOptions& options) {
  LaneCheckReport report;
  auto problem = [&](std::string line) {
    if (report.problems.size() < kMaxProblemLines) report.problems.push_back(std::move(line));
  };
  auto name = [](int road, int lane) {
    return "road " + std::to_string(road) + " lane " + std::to_string(lane);
  };
  report.roads = traffic.RoadCount;

  LaneGraph graph;
  int total = 0;
  for (int r = 0; r < traffic.RoadCount; ++r) {
    graph.firstOfRoad.push_back(total);
    total += traffic.RoadData[r].LaneCount;
  }
  report.lanes = total;
  graph.next.assign(total, {});
  graph.previous.assign(total, {});

  for (int r = 0; r < traffic.RoadCount; ++r) {
    const Road& road = traffic.RoadData[r];
    for (int l = 0; l < road.LaneCount; ++l) {
      const Lane& lane = road.Lanes[l];
      const int node = graph.firstOfRoad[r] + l;
      if (road.IntersectionID >= 0) ++report.intersectionLanes;
      if (lane.JointLanes.empty() ||
          lane.JointLaneCount != static_cast<int>(lane.JointLanes.size())) {
        ++report.deadEnds;
        problem(name(r, l) + ": dead end");
      }
      for (const JointLaneData& j : lane.JointLanes) {
        if (j.RoadID < 0 || j.RoadID >= traffic.RoadCount || j.LaneID < 0 ||
            j.LaneID >= traffic.RoadData[j.RoadID].LaneCount) {
          ++report.deadEnds;
          problem(name(r, l) + ": joint to a missing lane");
          continue;
        }
        const Lane& to = traffic.RoadData[j.RoadID].Lanes[j.LaneID];
        if (Vector3::Distance(lane.Bezier.CachedPoints[3], to.Bezier.CachedPoints[0]) >
            options.maxJointGap) {
          ++report.brokenJoints;
          problem(name(r, l) + ": does not meet " + name(j.RoadID, j.LaneID));
        }
        const int target = graph.firstOfRoad[j.RoadID] + j.LaneID;
        graph.next[node].push_back(target);
        graph.previous[target].push_back(node);
      }

      const LaneBezierHandler& b = lane.Bezier;
      for (int i = 0; i < 6; ++i) {
        const Vector3 stored = b.CachedDir[i] * Vector3::forward;
        const float error = Vector3::Angle(stored, b.GetVelocity(i * 0.2f));
        if (error > options.maxDirectionError) {
          ++report.directionErrors;
          problem(name(r, l) + ": direction " + std::to_string(i) + " off by " +
                  std::to_string(error));
        }
      }
      const float measured = MeasuredLaneLength(b);
      if (Mathf::Abs(b.CachedLength - measured) > options.maxLengthError) {
        ++report.lengthErrors;
        problem(name(r, l) + ": stored length " + std::to_string(b.CachedLength) +
                " but measures " + std::to_string(measured));
      }

      if (road.IntersectionID < 0) {
        report.totalLaneLength += measured;
        if (Vector3::Distance(b.GetPosition(0.0f, true), spawn) >= options.spawnKeepAway) {
          const int slots = static_cast<int>(measured / options.carSpacing);
          for (int k = 0; k < slots; ++k) {
            const float t = (k + 0.5f) * options.carSpacing / measured;
            if (Vector3::Distance(b.GetPosition(t, true), spawn) >= options.spawnKeepAway)
              ++report.carCapacity;
          }
        }
      }
    }

    if (road.IntersectionID < 0) continue;
    for (int a = 0; a < road.LaneCount; ++a) {
      for (int c = a + 1; c < road.LaneCount; ++c) {
        const Lane& la = road.Lanes[a];
        const Lane& lc = road.Lanes[c];
        if (!LanesCross(la.Bezier, lc.Bezier)) continue;
        const bool guarded = (la.WaitForClearIntersection && !lc.DontWaitForThisLane) ||
                             (lc.WaitForClearIntersection && !la.DontWaitForThisLane);
        if (!guarded) {
          ++report.unguardedCrossings;
          problem(name(r, a) + " crosses lane " + std::to_string(c) + " and neither waits");
        }
      }
    }
  }

  const std::vector<bool> ahead = Reach(graph.next, 0);
  const std::vector<bool> back = Reach(graph.previous, 0);
  for (int n = 0; n < total; ++n) {
    if (!ahead[n]) ++report.unreachable;
    if (!back[n]) ++report.cannotReturn;
  }
  if (report.unreachable > 0)
    problem(std::to_string(report.unreachable) + " lanes unreachable from road 0 lane 0");
  if (report.cannotReturn > 0)
    problem(std::to_string(report.cannotReturn) + " lanes cannot get back to road 0 lane 0");
  return report;
}

}  // namespace vandrell
