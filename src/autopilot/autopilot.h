#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "autopilot/driving_style.h"
#include "autopilot/goal_chooser.h"
#include "autopilot/player_buttons.h"
#include "autopilot/ride_controller.h"
#include "autopilot/route_planner.h"
#include "autopilot/session_recorder.h"
#include "autopilot/shopper.h"
#include "autopilot/wedge_watch.h"
#include "platform/engine.h"

namespace vandrell {

class BikeControl;

struct AutopilotSettings {
  uint32_t seed = 1;
  int map = 0;  // 1: the second city, owned from the start
  std::string skill = "careful";
  float minutes = 20;  // of game time
  bool realTime = false;
};

// Plays the game by itself with a player's inputs and buttons: picks the nearest collectable it
// can reach, rides there over the lanes, waits out crashes, backs out of wedges or flips, refuels
// when the tank runs dry and goes shopping when the cash allows. It records the session as it
// goes, and is done after the asked minutes of game time or at the first error line.
class Autopilot : public Component {
 public:
  AutopilotSettings settings;
  SessionRecorder recorder;

  bool done() const { return done_; }
  bool endedOnError() const { return recorder.ended != "time"; }
  float playedSeconds() const { return t_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The session file, with the economy's tally checked against the saved progress.
  bool WriteSession(const std::filesystem::path& file);
  // The cash the saved progress holds now (it is saved first).
  static long long SavedCash();

 private:
  Routine Play();
  // One frame of riding; true when it is time to go shopping.
  bool RideFrame(float dt);
  void TallyCash();
  void ChooseGoal(const BikeControl& bike);
  void EndGoal(bool collected, const std::string& why);
  void GiveUp(const CollectableData& entry, const std::string& why);
  void Bought(const Shopper::Item& item, bool owned);
  void CheckSecondCity();
  void Finish(const std::string& ended);

  RoutePlanner planner_;
  RideController rider_;
  GoalChooser goals_;
  WedgeWatch wedge_;
  Shopper shopper_;
  PlayerButtons buttons_;
  std::mt19937 random_;
  std::optional<GoalChooser::Goal> goal_;
  float goalTime_ = 0;      // seconds on the current goal
  int goalMishaps_ = 0;     // crashes and flips on the way to it
  float arrivedTime_ = -1;  // seconds since the route's end was reached, -1 before
  bool riding_ = false;     // the session's clock runs
  bool shopping_ = false;
  bool done_ = false;
  float t_ = 0;
  bool crashed_ = false;
  float crashedFor_ = 0;
  float lastSpeed_ = 0;
  float steerSign_ = 1;
  float lastShop_ = -1000;
  float traceTime_ = 0;
  float fuelBefore_ = 1;
  bool outOfFuel_ = false;
  long long lastCash_ = 0;
  long long pendingSpend_ = 0;
  float lastThreshold_ = 0;
  bool secondCityMet_ = false;
  std::vector<bool> collected_;
  std::string sessionError_;  // the first error line logged during the ride
  int logListener_ = -1;
  int interstitialToken_ = -1, rewardShownToken_ = -1;
  int rewardedPending_ = 0;
};

}  // namespace vandrell
