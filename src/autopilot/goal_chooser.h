#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/route_planner.h"
#include "economy/collectable_data.h"

namespace vandrell {

class CollectableManager;

// Where the autopilot rides next: the uncollected donut, badge or stunt jump of the map with the
// shortest route. Each collectable gets a few tries; one with no route, or whose tries all
// failed, is given up and reported once.
class GoalChooser {
 public:
  static constexpr int kMaxTries = 3;
  static constexpr int kRoutesTried = 8;     // nearest candidates planned each time
  static constexpr float kPickupReach = 60;  // metres from a pickup to its lane (across a park)
  static constexpr float kRunUpReach = 45;   // metres from a ramp's run-up to its lane
  static constexpr float kRunUpMetres = 35;  // of straight riding before a ramp, when there is room

  struct Goal {
    int id = -1;
    CollectableType type = CollectableType::Donut;
    Route route;
    float deadline = 0;  // seconds of riding allowed for this try
  };
  using GiveUp = std::function<void(const CollectableData&, const std::string& why)>;

  // The run-up of a stunt jump: from its approach point straight over the ramp to past the
  // landing, at the ramp's design speed.
  static std::vector<RoutePoint> JumpRunUp(const CollectableData& jump,
                                           float runUpMetres = kRunUpMetres);
  // The session file's name of a type.
  static const char* TypeName(CollectableType type);

  std::optional<Goal> Choose(const RoutePlanner& planner, CollectableManager& collectables, int map,
                             Vector3 from, Vector3 heading, const GiveUp& giveUp);
  // The route to a collectable from here, its run-up included for a stunt jump.
  static Route RouteTo(const RoutePlanner& planner, const CollectableData& entry, Vector3 from,
                       Vector3 heading);
  // Nothing solid on the straight line between two points, a metre above the ground.
  static bool ClearPath(Vector3 from, Vector3 to);
  // The try at the goal ended without the collectable.
  void Failed(const CollectableData& entry, const GiveUp& giveUp, const std::string& why);

  int tries(int id) const;
  bool givenUp(int id) const;
  // The session file's list of the map's collectables.
  std::string CollectablesJson(CollectableManager& collectables, int map) const;

 private:
  void Grow(size_t size);
  std::vector<int> tries_;
  std::vector<bool> givenUp_;
};

}  // namespace vandrell
