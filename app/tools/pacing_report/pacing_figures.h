#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "session_file.h"

namespace vandrell {

// A figure over sessions: its median and its spread.
struct Spread {
  double median = 0, min = 0, max = 0;
  int count = 0;
};
Spread SpreadOf(std::vector<double> values);

// A moment some sessions reached: the median time over those that did.
struct Reached {
  Spread seconds;
  int sessions = 0;
};

// When the second city is earned one way, per session: measured when it was, else projected
// from the session's own rates, or out of reach when nothing projects it.
struct SecondCityWay {
  std::vector<double> seconds;  // measured and projected together
  int measured = 0, projected = 0, never = 0;
  std::string neverWhy;  // the first session's reason
};

struct UnreachableCollectable {
  int id = -1;
  std::string type;
  std::array<double, 3> position{};
  std::string why;
  int sessions = 0;
};

struct CollectableCount {
  int collected = 0, total = 0;  // distinct ids over all sessions
};

// Everything pacing.md says of one map and skill.
struct PacingFigures {
  int map = 0;
  std::string skill;
  std::vector<uint32_t> seeds;
  double minutesPlayed = 0;
  std::vector<std::string> endedEarly;  // "seed 3: error: ...", sessions that did not end on time
  Spread cashPerMinute;
  std::map<std::string, Spread> pickupsPerMinute;  // by type: donut, badge, stuntJump
  Spread crashesPerHour, fuelStopsPerHour, advertsPerHour, rewardedAdvertsPerHour;
  Reached firstPurchase;
  std::vector<std::pair<std::string, Reached>> purchases;  // "bike: name", soonest first
  SecondCityWay byObjectives, byCash;
  std::map<std::string, CollectableCount> collectables;  // by type
  CollectableCount allCollectables;
  std::vector<UnreachableCollectable> unreachable;
  int agreeing = 0, withoutTotals = 0;
  std::vector<std::string> disagreeing;  // "file: earned ..., saved ..."
};

inline const std::vector<std::string> kPickupTypes = {"donut", "badge", "stuntJump"};

// One entry per map and skill, in that order; sessions may come in any order.
std::vector<PacingFigures> ComputePacingFigures(const std::vector<Session>& sessions);

}  // namespace vandrell
