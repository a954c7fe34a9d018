#include "content/maps/lane_network.h"

#include <algorithm>

#include "content/maps/city_layout.h"

namespace vandrell {

namespace {

constexpr float kCircleHandle = 0.5523f;  // cubic handle of a quarter circle, per unit radius
constexpr int kCrossSamples = 16;
constexpr float kSharedEndTolerance = 0.3f;  // metres

enum class Turn { Straight, Left, Right };

Vector3 Flat(Vector3 v) {
  return Vector3(v.x, 0.0f, v.z).normalized();
}
Vector3 RightOf(Vector3 d) {
  return {d.z, 0.0f, -d.x};
}

struct Approach {
  int segment;
  bool forward;  // the segment's lanes that run from -> to
  Vector3 dir;   // travel direction of those lanes, flat
};

void FinishLane(Lane& lane) {
  LaneBezierHandler& b = lane.Bezier;
  b.WaitForClearIntersection = lane.WaitForClearIntersection;
  b.DontWaitForThisLane = lane.DontWaitForThisLane;
  b.UpdateCachedPoints();
  b.BakeDirections();
  b.CachedLength = 0.0f;
  b.GetLength(10);
  lane.JointLaneCount = static_cast<int>(lane.JointLanes.size());
}

Lane SegmentLane(const RoadSegment& s, int roadId, bool forward, int k, float laneWidth) {
  const Vector3 from = forward ? s.start : s.end;
  const Vector3 to = forward ? s.end : s.start;
  const Vector3 offset = RightOf(Flat(to - from)) * ((k + 0.5f) * laneWidth);
  Lane lane;
  lane.RoadID = roadId;
  lane.Bezier.StartPoint = from + offset;
  lane.Bezier.EndPoint = to + offset;
  if (s.bridgeRise > 0.0f) {
    // A quadratic whose middle point sits at twice the rise follows the deck's parabola exactly.
    lane.Bezier.BezierPoints.push_back((from + to) * 0.5f + offset +
                                       Vector3::up * (2.0f * s.bridgeRise));
  }
  return lane;
}

bool SegmentsCross(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, Vector2& hit) {
  const Vector2 r = a1 - a0, q = b1 - b0;
  const float denom = r.x * q.y - r.y * q.x;
  if (Mathf::Abs(denom) < 1e-9f) return false;
  const Vector2 w = b0 - a0;
  const float t = (w.x * q.y - w.y * q.x) / denom;
  const float u = (w.x * r.y - w.y * r.x) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  hit = a0 + r * t;
  return true;
}

std::vector<Vector2> FlatSamples(const LaneBezierHandler& lane) {
  std::vector<Vector2> out;
  for (int i = 0; i <= kCrossSamples; ++i) {
    const Vector3 p = lane.GetPosition(static_cast<float>(i) / kCrossSamples, true);
    out.push_back({p.x, p.z});
  }
  return out;
}

}  // namespace

int SegmentLaneIndex(const RoadSegment& segment, bool forward, int lane) {
  return (forward ? 0 : segment.lanesPerDirection) + lane;
}

bool LanesCross(const LaneBezierHandler& a, const LaneBezierHandler& b) {
  std::vector<Vector3> shared;
  for (Vector3 pa : {a.CachedPoints[0], a.CachedPoints[3]}) {
    for (Vector3 pb : {b.CachedPoints[0], b.CachedPoints[3]}) {
      if (Vector3::Distance(pa, pb) < kSharedEndTolerance) shared.push_back(pa);
    }
  }
  const auto sa = FlatSamples(a), sb = FlatSamples(b);
  for (size_t i = 0; i + 1 < sa.size(); ++i) {
    for (size_t j = 0; j + 1 < sb.size(); ++j) {
      Vector2 hit;
      if (!SegmentsCross(sa[i], sa[i + 1], sb[j], sb[j + 1], hit)) continue;
      const bool atSharedEnd = std::any_of(shared.begin(), shared.end(), [&](Vector3 e) {
        return Vector2::Distance(hit, {e.x, e.z}) < kSharedEndTolerance;
      });
      if (!atSharedEnd) return true;
    }
  }
  return false;
}

void BuildLaneNetwork(CityPlan& plan) {
  const MapParams& p = plan.params;
  MapTrafficData& traffic = plan.traffic;
  traffic.RoadData.clear();

  for (size_t si = 0; si < plan.segments.size(); ++si) {
    RoadSegment& s = plan.segments[si];
    s.trafficRoad = static_cast<int>(si);
    Road road;
    for (bool forward : {true, false}) {
      for (int k = 0; k < s.lanesPerDirection; ++k) {
        road.Lanes.push_back(SegmentLane(s, s.trafficRoad, forward, k, p.laneWidth));
      }
    }
    traffic.RoadData.push_back(std::move(road));
  }

  for (size_t ji = 0; ji < plan.junctions.size(); ++ji) {
    Junction& jn = plan.junctions[ji];
    const int roadId = static_cast<int>(traffic.RoadData.size());
    jn.trafficRoad = roadId;
    Road road;
    road.IntersectionID = static_cast<int>(ji);

    std::vector<Approach> incoming, outgoing;
    for (size_t si = 0; si < plan.segments.size(); ++si) {
      const RoadSegment& s = plan.segments[si];
      const Vector3 along = Flat(s.end - s.start);
      if (s.toJunction == static_cast<int>(ji)) {
        incoming.push_back({static_cast<int>(si), true, along});
        outgoing.push_back({static_cast<int>(si), false, -along});
      } else if (s.fromJunction == static_cast<int>(ji)) {
        incoming.push_back({static_cast<int>(si), false, -along});
        outgoing.push_back({static_cast<int>(si), true, along});
      }
    }

    // The wider road has the right of way; between equals it alternates over the grid.
    const int laneX = jn.halfZ > jn.halfX ? 1 : 0;
    const int laneZ = jn.halfX > jn.halfZ ? 1 : 0;
    const bool majorAlongX = laneX != laneZ ? laneX > laneZ : (jn.column + jn.row) % 2 == 0;

    std::vector<int> priority;
    std::vector<Turn> turns;
    for (const Approach& in : incoming) {
      const RoadSegment& sin = plan.segments[in.segment];
      const int m = sin.lanesPerDirection;
      struct Move {
        int inLane;
        const Approach* out;
        int outLane;
        Turn turn;
      };
      std::vector<Move> moves;
      auto turnTo = [&](const Approach& out) {
        if (Vector3::Dot(in.dir, out.dir) > 0.5f) return Turn::Straight;
        return Vector3::Dot(RightOf(in.dir), out.dir) > 0.0f ? Turn::Right : Turn::Left;
      };
      bool hasLeft = false, hasRight = false;
      for (const Approach& out : outgoing) {
        if (out.segment == in.segment) continue;
        hasLeft = hasLeft || turnTo(out) == Turn::Left;
        hasRight = hasRight || turnTo(out) == Turn::Right;
      }
      // Left turns from the inner lane, right turns from the kerb lane; where one side has no
      // exit, every lane may turn the other way (in concentric arcs), so no lane is trapped
      // going straight on for ever. A one-lane road turns into every lane of a wider one, so
      // the kerb lane of an outer avenue can be entered.
      for (const Approach& out : outgoing) {
        if (out.segment == in.segment) continue;  // no U-turns
        const Turn turn = turnTo(out);
        const int n = plan.segments[out.segment].lanesPerDirection;
        if (m == 1 && turn != Turn::Straight) {
          for (int target = 0; target < n; ++target) moves.push_back({0, &out, target, turn});
          continue;
        }
        for (int k = 0; k < m; ++k) {
          if (turn == Turn::Straight) moves.push_back({k, &out, std::min(k, n - 1), turn});
          if (turn == Turn::Left && (k == 0 || !hasRight))
            moves.push_back({k, &out, std::min(k, n - 1), turn});
          if (turn == Turn::Right && (k == m - 1 || !hasLeft)) {
            moves.push_back({k, &out, std::max(0, n - m + k), turn});
          }
        }
      }

      const bool inMajor = sin.alongX == majorAlongX;
      for (const Move& mv : moves) {
        const RoadSegment& sout = plan.segments[mv.out->segment];
        const int inIndex = SegmentLaneIndex(sin, in.forward, mv.inLane);
        const int outIndex = SegmentLaneIndex(sout, mv.out->forward, mv.outLane);
        Lane& inLane = traffic.RoadData[sin.trafficRoad].Lanes[inIndex];
        const Lane& outLane = traffic.RoadData[sout.trafficRoad].Lanes[outIndex];
        Lane lane;
        lane.RoadID = roadId;
        lane.Bezier.IsIntersection = true;
        lane.Bezier.StartPoint = inLane.Bezier.EndPoint;
        lane.Bezier.EndPoint = outLane.Bezier.StartPoint;
        if (mv.turn != Turn::Straight) {
          const Vector3 span = lane.Bezier.EndPoint - lane.Bezier.StartPoint;
          const float handleIn = kCircleHandle * Mathf::Abs(Vector3::Dot(span, in.dir));
          const float handleOut = kCircleHandle * Mathf::Abs(Vector3::Dot(span, mv.out->dir));
          lane.Bezier.BezierPoints.push_back(lane.Bezier.StartPoint + in.dir * handleIn);
          lane.Bezier.BezierPoints.push_back(lane.Bezier.EndPoint - mv.out->dir * handleOut);
        }
        lane.JointLanes.push_back({sout.trafficRoad, outIndex});
        const int laneId = static_cast<int>(road.Lanes.size());
        inLane.JointLanes.push_back({roadId, laneId});
        road.Lanes.push_back(std::move(lane));
        road.Lanes.back().Bezier.UpdateCachedPoints();
        turns.push_back(mv.turn);
        const int rank = mv.turn == Turn::Right      ? 3
                         : mv.turn == Turn::Straight ? (inMajor ? 3 : 1)
                                                     : (inMajor ? 2 : 1);
        priority.push_back(rank);
      }
    }

    const int count = static_cast<int>(road.Lanes.size());
    std::vector<bool> conflicted(count, false);
    for (int a = 0; a < count; ++a) {
      for (int b = a + 1; b < count; ++b) {
        if (!LanesCross(road.Lanes[a].Bezier, road.Lanes[b].Bezier)) continue;
        conflicted[a] = conflicted[b] = true;
        Lane& la = road.Lanes[a];
        Lane& lb = road.Lanes[b];
        if (la.WaitForClearIntersection || lb.WaitForClearIntersection) continue;
        (priority[b] <= priority[a] ? lb : la).WaitForClearIntersection = true;
      }
    }
    for (int a = 0; a < count; ++a) {
      road.Lanes[a].DontWaitForThisLane = turns[a] == Turn::Right && !conflicted[a];
    }
    traffic.RoadData.push_back(std::move(road));
  }

  for (Road& road : traffic.RoadData) {
    road.LaneCount = static_cast<int>(road.Lanes.size());
    for (Lane& lane : road.Lanes) FinishLane(lane);
  }
  traffic.RoadCount = static_cast<int>(traffic.RoadData.size());
}

}  // namespace vandrell
