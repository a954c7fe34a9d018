/*
 * Decides which collectable to ride to and builds the route there. Choose ranks the open ones by
 * straight distance, plans routes to the nearest few through RouteTo and keeps the shortest. It
 * also counts the tries, while Failed turns used-up tries into a lasting give-up that is reported
 * once. Both records are indexed by collectable id.
 */
#include "autopilot/goal_chooser.h"

#include <algorithm>

#include "autopilot/json_text.h"
#include "economy/collectable_manager.h"

namespace vandrell {
namespace {

constexpr float kJumpMph = 47;       // a little over the ramps' design speed of 45 mph
constexpr float kFlightMetres = 25;  // lip to landing at that speed
constexpr float kRampMetres = 7;
constexpr float kRideOutMetres = 15;
constexpr float kKerbMph = 9;
constexpr float kMinSpeedMps = 4;  // the slowest average a try is allowed
constexpr float kSpareSeconds = 30;

// Only the yaw is used, so the run-up stays level even if the spawn rotation is tilted.
Vector3 JumpHeading(const CollectableData& jump) {
  return Quaternion::Euler(0, jump.spawnRotation.y, 0) * Vector3::forward;
}

}  // namespace

const char* GoalChooser::TypeName(CollectableType type) {
  switch (type) {
    case CollectableType::Donut:
      return "donut";
    case CollectableType::Badge:
      return "badge";
    default:
      return "stuntJump";
  }
}

// Works back from the landing point along the jump's heading. With a 40 m run-up and the landing
// at 0, the points lie at -72, -52, -32 (the ramp's foot), 0 and 15. RouteTo relies on this order:
// the first is the start and index 2 the ramp's foot.
std::vector<RoutePoint> GoalChooser::JumpRunUp(const CollectableData& jump, float runUpMetres) {
  const Vector3 dir = JumpHeading(jump);
  const Vector3 landing = jump.spawnPosition;
  const Vector3 rampFoot = landing - dir * (kFlightMetres + kRampMetres);
  return {{rampFoot - dir * runUpMetres, kJumpMph},
          {rampFoot - dir * (runUpMetres * 0.5f), kJumpMph},
          {rampFoot, kJumpMph},
          {landing, kJumpMph},
          {landing + dir * kRideOutMetres, 0}};
}

// Only ever grows, so tries and give-ups already recorded are kept.
void GoalChooser::Grow(size_t size) {
  if (tries_.size() < size) tries_.resize(size, 0);
  if (givenUp_.size() < size) givenUp_.resize(size, false);
}

int GoalChooser::tries(int id) const {
  return size_t(id) < tries_.size() ? tries_[size_t(id)] : 0;
}
bool GoalChooser::givenUp(int id) const {
  return size_t(id) < givenUp_.size() && givenUp_[size_t(id)];
}

// Does not count a try itself; Choose has done that. Below kMaxTries nothing happens, and the mark
// is set before the callback, so each collectable is reported once.
void GoalChooser::Failed(const CollectableData& entry, const GiveUp& giveUp,
                         const std::string& why) {
  Grow(size_t(entry.id) + 1);
  if (givenUp_[size_t(entry.id)] || tries_[size_t(entry.id)] < kMaxTries) return;
  givenUp_[size_t(entry.id)] = true;
  giveUp(entry, why);
}

std::optional<GoalChooser::Goal> GoalChooser::Choose(const RoutePlanner& planner,
                                                     CollectableManager& collectables, int map,
                                                     Vector3 from, Vector3 heading,
                                                     const GiveUp& giveUp) {
  Grow(collectables.collectables.size());
  struct Candidate {
    const CollectableData* entry;
    float distance;
  };
  std::vector<Candidate> open;
  for (const CollectableData& c : collectables.collectables) {
    if (c.mapId != map || givenUp_[size_t(c.id)] || collectables.HasCollectableBeenCollected(c.id))
      continue;
    // A stunt jump is ranked by where its run-up starts, since that is where the bike has to go
    // first.
    const Vector3 aim =
        c.type == CollectableType::StuntJump ? JumpRunUp(c).front().position : c.spawnPosition;
    open.push_back({&c, Vector3::Distance(aim, from)});
  }
  std::sort(open.begin(), open.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::optional<Goal> best;
  int planned = 0;
  for (const Candidate& candidate : open) {
    // Limits the planning done in one call. Routes that fail count towards the limit too.
    if (planned >= kRoutesTried) break;
    const CollectableData& c = *candidate.entry;
    Route route = RouteTo(planner, c, from, heading);
    ++planned;
    if (!route.found()) {
      // A goal far from every lane is out of reach wherever the bike is; a missing route may
      // only be from here, so it costs a try.
      ++tries_[size_t(c.id)];
      // Depends on the wording of the planner's reason: if that text changes, such a goal costs
      // one try at a time instead of all at once.
      if (route.whyNot.find("lane within") != std::string::npos) tries_[size_t(c.id)] = kMaxTries;
      Failed(c, giveUp, route.whyNot);
      continue;
    }
    if (!best || route.metres < best->route.metres) {
      best = Goal{c.id, c.type, std::move(route), 0};
    }
  }
  if (best) {
    // The try is counted when the goal is chosen, not when it fails. A 400 m route gets 400 / 4 +
    // 30 = 130 seconds.
    ++tries_[size_t(best->id)];
    best->deadline = best->route.metres / kMinSpeedMps + kSpareSeconds;
  }
  return best;
}

// Casts a single ray from 1 m above the start to half a metre above the end, so low edges do not
// block it. Trigger volumes are ignored, and the length test avoids dividing by almost zero.
bool GoalChooser::ClearPath(Vector3 from, Vector3 to) {
  const Vector3 a = from + Vector3::up, b = to + Vector3::up * 0.5f;
  const Vector3 along = b - a;
  const float length = along.magnitude();
  if (length < 0.1f) return true;
  const uint32_t solid = Layers::GetMask({"Default", "World", "Props"});
  RaycastHit hit;
  return !Physics::Raycast(a, along / length, hit, length, solid, QueryTriggerInteraction::Ignore);
}

Route GoalChooser::RouteTo(const RoutePlanner& planner, const CollectableData& entry, Vector3 from,
                           Vector3 heading) {
  if (entry.type != CollectableType::StuntJump) {
    // Off the lane onto the pavement slowly: a kerb or post touched below 10 mph throws no one.
    Route route = planner.Plan(from, heading, entry.spawnPosition, kPickupReach, ClearPath);
    // Slows the last two points, so the bike is already at kerb speed when it leaves the lane for
    // the pickup.
    if (route.points.size() >= 2)
      route.points[route.points.size() - 2].speedMph = route.points.back().speedMph = kKerbMph;
    return route;
  }
  // The longest run-up with room for it; the way onto the run-up is not checked, as a ramp
  // stands on open ground (a plaza, a park, a quay).
  std::vector<RoutePoint> runUp;
  // Shortens the run-up by 8.3 m at a time until the way to the ramp's foot is clear. If none is,
  // the last and shortest one tried is used. kRunUpMetres must be at least 10, or runUp would stay
  // empty and front() would be invalid.
  for (float metres = kRunUpMetres; metres >= 10; metres -= 8.3f) {
    runUp = JumpRunUp(entry, metres);
    if (ClearPath(runUp.front().position, runUp[2].position)) break;
  }
  Route route = planner.Plan(from, heading, runUp.front().position, kRunUpReach, ClearPath);
  if (!route.found()) return route;
  // The planned end is the start of the run-up, so it is replaced by the run-up's own first point,
  // which carries the jump speed.
  route.points.pop_back();
  route.points.insert(route.points.end(), runUp.begin(), runUp.end());
  return route;
}

// Lists one city's collectables, one to a line, or a plain [] when it has none. A collectable
// counts as reachable until it is given up, even if it was never tried.
std::string GoalChooser::CollectablesJson(CollectableManager& collectables, int map) const {
  std::string text = "[";
  bool first = true;
  for (const CollectableData& c : collectables.collectables) {
    if (c.mapId != map) continue;
    JsonFields f;
    f.Add("id", c.id).Add("type", TypeName(c.type)).Add("position", c.spawnPosition);
    f.Add("collected", collectables.HasCollectableBeenCollected(c.id)).Add("tries", tries(c.id));
    f.Add("reachable", !givenUp(c.id));
    text += (first ? "\n    " : ",\n    ") + f.Text();
    first = false;
  }
  return text + (first ? "]" : "\n  ]");
}

}  // namespace vandrell
