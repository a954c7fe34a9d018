/*
 * Runs a whole play session from two sides. Play is a routine that presses its way from the garage
 * into the city and then calls RideFrame once a frame, stopping only to visit the shop. Update
 * keeps the session clock, matches changes of cash to their causes and ends the session on the
 * first riding error or when the time is up. The two sides share riding_, done_, pendingSpend_ and
 * the recorder: nothing is timed or tallied before riding_ is set, and Finish closes both down
 * through done_. WriteSession comes last and finishes the session itself if need be.
 */
#include "autopilot/autopilot.h"

#include <cmath>
#include <cstdio>

#include "ads/ad_manager.h"
#include "bike/bike_control.h"
#include "economy/cash_manager.h"
#include "economy/collectable_manager.h"
#include "economy/fuel_manager.h"
#include "economy/map_selection_manager.h"
#include "economy/vehicle_manager.h"
#include "session/game_manager.h"
#include "session/save_data_manager.h"
#include "session/save_records.h"
#include "traffic/traffic_lane_manager.h"
#include "ui/flip_vehicle_button.h"
#include "ui/screen_manager.h"

namespace vandrell {
namespace {

using Action = PlayerButtons::Action;
using Screen = ScreenManager::ScreenType;

constexpr float kArrivedWaitSeconds = 5;  // at a stunt jump's end, for the landing check
constexpr float kOffRouteMetres = 15;     // farther from the route than this: plan again
// Seconds spent crashed before the flip button is pressed; the count then restarts, so the press
// repeats at this interval until the bike is back.
constexpr float kCrashGiveUpSeconds = 20;
constexpr float kShopEverySeconds = 60;
constexpr int kMishapsPerTry = 3;  // crashes and flips on the way before a try is over
// Taken from the game's own rules, so that CheckSecondCity and the session file follow any change
// to them.
constexpr int kSecondCityPickups = MapSelectionManager::kPickupsNeeded;
constexpr int kSecondCityJumps = MapSelectionManager::kJumpsNeeded;
constexpr int kSecondCityBikes = MapSelectionManager::kBikesNeeded;
constexpr long long kSecondCityPrice = GameManager::kMap2Price;

bool Showing(Screen screen) {
  return ScreenManager::instance && ScreenManager::instance->IsScreenTopmostActive(screen);
}

// Null until the save manager exists, so callers test it; Cash reads 0 in that case.
AnalyticsStore* Record() {
  return SaveDataManager::Instance ? &SaveDataManager::Instance->PlayerAnalytics : nullptr;
}

long long Cash() {
  const AnalyticsStore* record = Record();
  return record ? record->PlayerCash : 0;
}

// Without a fuel manager or a tank size the tank reads as full, which also avoids dividing by
// zero.
float FuelFraction() {
  const FuelManager* fuel = FuelManager::Instance;
  return fuel && fuel->MaxFuel > 0 ? fuel->RemainingFuel / fuel->MaxFuel : 1.0f;
}

// Flattened to the ground but not normalised: a bike pitched up by 60 degrees gives a vector of
// length 0.5.
Vector3 Heading(const BikeControl& bike) {
  const Vector3 f = bike.transform().forward();
  return {f.x, 0, f.z};
}

// Measures to the route's points, not to the lines between them, so the result depends on how far
// apart the points lie. A route without points gives 1e9, which is over any limit.
float DistanceToRoute(const Route& route, Vector3 position) {
  float best = 1e9f;
  for (const RoutePoint& p : route.points)
    best = std::min(best, Vector3::Distance(p.position, position));
  return best;
}

}  // namespace

// The callbacks capture this object and stay registered until OnDestroy. They only count and take
// notes: an error logged while riding is kept in sessionError_, and the next Update ends the
// session with it. Later errors are still counted but do not replace the first.
void Autopilot::Awake() {
  // The session's counts are of the ride, from its first frame; what the start-up logs is kept
  // apart, and only an error during the ride ends the session.
  logListener_ = Log::AddListener([this](LogType type, std::string_view message, std::string_view) {
    if (type == LogType::Log) return;
    SessionRecorder::Counts& counts = recorder.counts;
    if (type == LogType::Warning) {
      ++(riding_ ? counts.warnings : counts.startupWarnings);
      return;
    }
    ++(riding_ ? counts.errors : counts.startupErrors);
    if (riding_ && sessionError_.empty()) sessionError_ = std::string(message);
    if (!riding_ && recorder.firstStartupError.empty())
      recorder.firstStartupError = std::string(message);
  });
  interstitialToken_ = AdManager::OnInterstitialAdShown.Subscribe([this] {
    ++recorder.counts.adverts;
    recorder.Event(t_, "advert", JsonFields().Add("rewarded", false));
  });
  rewardShownToken_ = AdManager::OnRewardAdShown.Subscribe([this] {
    ++recorder.counts.adverts;
    ++recorder.counts.rewardedAdverts;
    // Remembered until TallyCash sees a rise in cash that neither a pickup nor the play-time
    // reward explains.
    ++rewardedPending_;
    recorder.Event(t_, "advert", JsonFields().Add("rewarded", true));
  });
}

// The callbacks would otherwise run on a destroyed object. A token of -1 means not registered, so
// a second call does nothing.
void Autopilot::OnDestroy() {
  if (logListener_ >= 0) Log::RemoveListener(logListener_);
  if (interstitialToken_ >= 0) AdManager::OnInterstitialAdShown.Unsubscribe(interstitialToken_);
  if (rewardShownToken_ >= 0) AdManager::OnRewardAdShown.Unsubscribe(rewardShownToken_);
  logListener_ = interstitialToken_ = rewardShownToken_ = -1;
}

// The settings are given after the component is added, so they are read here.
void Autopilot::Start() {
  random_.seed(settings.seed);
  rider_ = RideController(DrivingStyle::Named(settings.skill));
  recorder.header = {settings.seed, settings.map, settings.skill, settings.minutes,
                     settings.realTime};
  StartRoutine(Play());
}

Routine Autopilot::Play() {
  GameManager* game = GameManager::Instance;
  if (!game) {
    Finish("error: no game manager");
    co_return;
  }
  while (!game->started()) co_await NextFrame{};
  co_await NextFrame{};
  if (AdManager* ads = AdManager::instance; ads && !ads->isGrantedPersonalisation)
    game->ContinuePastAdPersonalisation();
  co_await NextFrame{};
  // The second city has to be owned before its button is pressed further down.
  if (AnalyticsStore* record = Record(); record && settings.map == 1) record->isMap2Owned = true;
  // From the garage, as a player: continue with the bike, then the city on the map choice.
  buttons_.Press(Action::BikeSelectContinue);
  // The wait is bounded but not checked: after 600 frames the city button is pressed anyway, and a
  // start that failed shows in the next wait, which ends the session with an error after 6000
  // frames.
  for (int i = 0; i < 600 && !Showing(Screen::LevelSelect); ++i) co_await NextFrame{};
  buttons_.Press(settings.map == 1 ? Action::MapSelectMap2 : Action::MapSelectMap1);
  for (int i = 0; i < 6000 && !game->IsLevelEntered(); ++i) co_await NextFrame{};
  if (!game->IsLevelEntered()) {
    Finish("error: the ride did not start");
    co_return;
  }
  if (TrafficLaneManager* traffic = TrafficLaneManager::Instance;
      traffic && traffic->ActiveMapTrafficData)
    planner_.Build(*traffic->ActiveMapTrafficData);
  // The baselines must be read before riding_ is set. Otherwise the first TallyCash would take the
  // cash already in the save, or a play-time threshold already passed, for a change made during
  // the ride.
  lastCash_ = Cash();
  recorder.counts.cashStart = lastCash_;
  if (CashManager* cash = CashManager::Instance) lastThreshold_ = cash->nextTimeTreshold;
  riding_ = true;
  while (!done_) {
    co_await NextFrame{};
    // Update may have finished the session while this routine waited for the frame.
    if (done_) break;
    if (!RideFrame(Time::unscaledDeltaTime())) continue;
    const std::optional<Shopper::Item> item = Shopper::Next(Cash());
    if (!item) continue;
    // Set before the visit, so a purchase that fails also waits the full interval before the next
    // attempt.
    lastShop_ = t_;
    shopping_ = true;
    // RideFrame does not run during the visit, so the controls are released here. Update does run,
    // so time spent in the shop counts towards the session.
    RideController::Apply({});
    // The first callback notes the price in pendingSpend_, which lets TallyCash recognise the drop
    // in cash as a purchase. The second reports whether the item is now owned.
    co_await shopper_.Visit(
        buttons_, *item, settings.map, [this](const Shopper::Item& i) { pendingSpend_ = i.price; },
        [this](const Shopper::Item& i, bool owned) { Bought(i, owned); });
    shopping_ = false;
    // Neither goal nor route outlives the visit, so the next RideFrame chooses afresh from where
    // the bike stands.
    goal_.reset();
    rider_.Clear();
  }
  RideController::Apply({});
}

// A failed purchase clears pendingSpend_, or a later drop in cash would be booked as this item.
// After a success it is left alone, because TallyCash clears it when it books the drop.
void Autopilot::Bought(const Shopper::Item& item, bool owned) {
  if (!owned) {
    pendingSpend_ = 0;
    recorder.Event(t_, "purchaseFailed",
                   JsonFields().Add("name", item.name).Add("price", item.price));
    return;
  }
  ++recorder.counts.purchases;
  recorder.Event(t_, "purchase",
                 JsonFields()
                     .Add("item", item.kind == Shopper::Kind::Bike    ? "bike"
                                  : item.kind == Shopper::Kind::Rider ? "rider"
                                                                      : "part")
                     .Add("name", item.name)
                     .Add("price", item.price));
}

void Autopilot::Update() {
  if (!riding_ || done_) return;
  // Unscaled time, so the clock goes on while the game is paused, as on the refuelling screen.
  // With minutes at 20 the session ends once t_ reaches 1200.
  const float dt = Time::unscaledDeltaTime();
  t_ += dt;
  TallyCash();
  CheckSecondCity();
  recorder.playedSeconds = t_;
  recorder.Sample(t_, Cash(), FuelFraction());
  // Errors are tested before the time, so an error in the very last frame still ends the session
  // as an error.
  if (!sessionError_.empty())
    Finish("error: " + sessionError_);
  else if (t_ >= settings.minutes * 60)
    Finish("time");
}

// Compares cash, pickups and the play-time threshold with the previous frame and books the
// difference under one cause. A drop needs a pending purchase; a rise needs a new pickup, a
// play-time reward or a rewarded advert, in that order. Anything else is logged as unexplained and
// left out of the totals.
void Autopilot::TallyCash() {
  CollectableManager* collectables = CollectableManager::instance;
  const long long cash = Cash();
  int newly = 0;
  std::vector<const CollectableData*> taken;
  if (collectables) {
    // On the first call, or when the list changes size, the present state becomes the baseline, so
    // pickups already in the save are not counted as new. Ids serve as indices here and must be
    // smaller than the list's size.
    if (collected_.size() != collectables->collectables.size()) {
      collected_.assign(collectables->collectables.size(), false);
      for (const CollectableData& c : collectables->collectables)
        collected_[size_t(c.id)] = collectables->HasCollectableBeenCollected(c.id);
    }
    for (const CollectableData& c : collectables->collectables) {
      if (collected_[size_t(c.id)] || !collectables->HasCollectableBeenCollected(c.id)) continue;
      collected_[size_t(c.id)] = true;
      taken.push_back(&c);
      ++newly;
    }
  }
  bool playTimeReward = false;
  if (CashManager* manager = CashManager::Instance) {
    playTimeReward = manager->nextTimeTreshold > lastThreshold_;
    lastThreshold_ = manager->nextTimeTreshold;
  }
  const long long delta = cash - lastCash_;
  lastCash_ = cash;
  long long pickupReward = 0;
  if (delta < 0 && pendingSpend_ > 0) {
    // The price is booked rather than the amount charged, and a difference between them gets its
    // own event. With a price of 500, cash going from 1200 to 700 gives a delta of -500 and no
    // mismatch.
    recorder.counts.spent += pendingSpend_;
    if (-delta != pendingSpend_)
      recorder.Event(t_, "cashMismatch",
                     JsonFields().Add("charged", -delta).Add("price", pendingSpend_));
    pendingSpend_ = 0;
  } else if (delta > 0 && (newly > 0 || playTimeReward || rewardedPending_ > 0)) {
    recorder.counts.earned += delta;
    // The whole rise is shared evenly among the frame's pickups by integer division: 500 for two
    // pickups is logged as 250 each.
    if (newly > 0)
      pickupReward = delta / newly;
    else if (playTimeReward)
      recorder.Event(t_, "playTimeReward", JsonFields().Add("amount", delta));
    else
      --rewardedPending_;
  } else if (delta != 0) {
    // Not counted, so the tally disagrees with the saved cash and the report shows it.
    recorder.Event(t_, "cashUnexplained", JsonFields().Add("amount", delta));
  }
  for (const CollectableData* c : taken) {
    switch (c->type) {
      case CollectableType::Donut:
        ++recorder.counts.donuts;
        break;
      case CollectableType::Badge:
        ++recorder.counts.badges;
        break;
      default:
        ++recorder.counts.stuntJumps;
        break;
    }
    recorder.Event(t_, "pickup",
                   JsonFields()
                       .Add("type", GoalChooser::TypeName(c->type))
                       .Add("id", c->id)
                       .Add("reward", pickupReward));
  }
}

// Notes once when the second city first comes within reach, by objectives or by cash. If both hold
// on the same frame, objectives is what gets logged. A session that rides the second city owns it
// from the start and skips this.
void Autopilot::CheckSecondCity() {
  if (secondCityMet_ || settings.map == 1) return;
  CollectableManager* collectables = CollectableManager::instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!collectables || !vehicles) return;
  const int pickups = collectables->GetTotalCollected(CollectableType::Donut, 0) +
                      collectables->GetTotalCollected(CollectableType::Badge, 0);
  const int jumps = collectables->GetTotalCollected(CollectableType::StuntJump, 0);
  const bool objectives = vehicles->GetTotalVehiclesOwned() >= kSecondCityBikes &&
                          pickups >= kSecondCityPickups && jumps >= kSecondCityJumps;
  if (!objectives && Cash() < kSecondCityPrice) return;
  secondCityMet_ = true;
  recorder.Event(t_, "secondCity", JsonFields().Add("by", objectives ? "objectives" : "cash"));
}

// Passed to GoalChooser as its callback, which calls it at most once per collectable, so the
// unreachable count has no repeats.
void Autopilot::GiveUp(const CollectableData& entry, const std::string& why) {
  ++recorder.counts.unreachable;
  recorder.Event(t_, "unreachable",
                 JsonFields()
                     .Add("type", GoalChooser::TypeName(entry.type))
                     .Add("id", entry.id)
                     .Add("position", entry.spawnPosition)
                     .Add("why", why));
}

// Starts a new goal with its time, mishaps and arrival cleared. goal_ may still be empty
// afterwards: the bike then follows a random route, and this is called again once that route ends.
// With no lanes planned there is no route either, and RideFrame holds the controls at rest.
void Autopilot::ChooseGoal(const BikeControl& bike) {
  CollectableManager* collectables = CollectableManager::instance;
  goal_.reset();
  rider_.Clear();
  goalTime_ = 0;
  goalMishaps_ = 0;
  arrivedTime_ = -1;
  if (!collectables || planner_.empty()) return;
  const auto giveUp = [this](const CollectableData& entry, const std::string& why) {
    GiveUp(entry, why);
  };
  goal_ = goals_.Choose(planner_, *collectables, settings.map, bike.transform().position(),
                        Heading(bike), giveUp);
  if (goal_) {
    rider_.Follow(goal_->route);
    return;
  }
  // Nothing left in reach: ride about the city to somewhere picked at random.
  for (int attempt = 0; attempt < 5 && !rider_.following(); ++attempt) {
    Route route =
        planner_.Plan(bike.transform().position(), Heading(bike), planner_.LanePoint(random_()), 5);
    if (route.found()) rider_.Follow(std::move(route));
  }
}

// Ends the goal either way, but only a failure is passed to GoalChooser, which gives the
// collectable up once its tries are used. Until then it can be chosen again. The goal's id is used
// as an index into the collectables list.
void Autopilot::EndGoal(bool collected, const std::string& why) {
  CollectableManager* collectables = CollectableManager::instance;
  if (goal_ && !collected && collectables) {
    const auto giveUp = [this](const CollectableData& entry, const std::string& reason) {
      GiveUp(entry, reason);
    };
    goals_.Failed(collectables->collectables[size_t(goal_->id)], giveUp,
                  why + " (" + std::to_string(GoalChooser::kMaxTries) + " tries)");
  }
  goal_.reset();
  rider_.Clear();
}

// The checks run from the states that stop riding to the riding itself: out of fuel, not in the
// game view, crashed, time to shop, then goal, route and steering. An early return leaves the
// later steps, and their timers, untouched for that frame.
bool Autopilot::RideFrame(float dt) {
  GameManager* game = GameManager::Instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  CollectableManager* collectables = CollectableManager::instance;
  if (!game || !vehicles) return false;
  // Out of fuel: the game pauses on its refuelling screen; continue once it lets the player.
  if (Showing(Screen::OutOfFuel)) {
    // outOfFuel_ keeps the event to one per stop, although the screen stays up for many frames.
    if (!outOfFuel_) {
      outOfFuel_ = true;
      recorder.Event(t_, "outOfFuel");
    }
    if (RefuelingButton::Instance && RefuelingButton::Instance->RemainingReadyTime <= 0) {
      buttons_.Press(Action::RefuelContinue);
      ++recorder.counts.fuelStops;
      recorder.Event(t_, "fuelStop",
                     JsonFields().Add("fuelBefore", double(fuelBefore_)).Add("paid", 0));
      outOfFuel_ = false;
    }
    return false;
  }
  // Only updated away from the refuelling screen, so during a stop it still holds the level from
  // before it.
  fuelBefore_ = FuelFraction();
  BikeControl* bike = vehicles->activeBikeControl.get();
  if (!bike || !game->IsLevelEntered() || !Showing(Screen::Ingame)) return false;

  if (bike->Crashed || game->isCrashed) {
    // Entered on the first frame of a crash only, so one crash counts once and adds one mishap to
    // the goal. The speed logged is from the last frame ridden, before the crash could change it.
    if (!crashed_) {
      crashed_ = true;
      crashedFor_ = 0;
      ++recorder.counts.crashes;
      ++goalMishaps_;
      recorder.Event(t_, "crash", JsonFields().Add("speedMph", double(lastSpeed_)));
    }
    crashedFor_ += dt;
    RideController::Apply({});
    if (crashedFor_ > kCrashGiveUpSeconds) {
      buttons_.Press(Action::IngameFlipVehicle);
      crashedFor_ = 0;
    }
    return false;
  }
  if (crashed_) {
    crashed_ = false;
    ++recorder.counts.recoveries;
    recorder.Event(t_, "recovered", JsonFields().Add("how", "respawn"));
    // The bike may have come back somewhere else, so the watch starts again from the new position.
    wedge_.Reset(bike->transform().position());
    // The goal itself is kept, along with its time and mishaps; only the route is planned anew
    // further down.
    rider_.Clear();  // plan again from where the rider came back
  }
  lastSpeed_ = bike->Speed;
  const Vector3 position = bike->transform().position();

  // Shopping never interrupts a stunt jump. lastShop_ starts at -1000, so the first visit need not
  // wait for the interval.
  if (!shopping_ && t_ - lastShop_ > kShopEverySeconds &&
      !(goal_ && goal_->type == CollectableType::StuntJump) && Shopper::Next(Cash()))
    return true;

  // The goal: collected, run out of time, or reached.
  if (goal_ && collectables) {
    goalTime_ += dt;
    if (collectables->HasCollectableBeenCollected(goal_->id)) {
      EndGoal(true, {});
    } else if (goalTime_ > goal_->deadline) {
      EndGoal(false, "not reached in time");
    } else if (goalMishaps_ >= kMishapsPerTry) {
      EndGoal(false, "crashed or stuck on the way");
    } else if (rider_.following() && rider_.Arrived(position)) {
      // Changes the -1 that means not yet arrived into a running count, which gives the game a few
      // seconds to register the collection.
      if (arrivedTime_ < 0) arrivedTime_ = 0;
      arrivedTime_ += dt;
      if (arrivedTime_ > kArrivedWaitSeconds) EndGoal(false, "reached but not collected");
    }
  } else if (!goal_ && rider_.following() && rider_.Arrived(position)) {
    rider_.Clear();
  }
  // Reached when a goal has ended, a free ride is over, or a crash, flip or detour has cleared the
  // route. If no way back to the same goal is found, that goal ends as failed and a new one is
  // chosen at once.
  if (!rider_.following()) {
    if (goal_) {
      // Back on the way to the same goal after a respawn or flip.
      Route route = GoalChooser::RouteTo(planner_, collectables->collectables[size_t(goal_->id)],
                                         position, Heading(*bike));
      if (route.found()) {
        goal_->route = route;
        rider_.Follow(std::move(route));
      } else {
        EndGoal(false, route.whyNot);
      }
    }
    if (!goal_) ChooseGoal(*bike);
  }

  RideInputs inputs = rider_.Steer(*bike);
  // With no route there is nothing to steer by, so the controls rest.
  if (!rider_.following()) inputs = {};
  const bool flipOffered = FlipVehicleButton::Wanted();
  // The pedal shows that the bike is meant to be moving, so that standing still on purpose can be
  // told from being stuck.
  switch (wedge_.Update(position, inputs.pedal > 0.2f, flipOffered, dt)) {
    case WedgeWatch::Action::Ride:
      // Remembers the side of the last clear turn for backing out. A steer of 0.4 sets 1, and
      // reversing then steers at -1; values within 0.1 of straight leave it as it was.
      if (std::fabs(inputs.steer) > 0.1f) steerSign_ = inputs.steer > 0 ? 1.0f : -1.0f;
      break;
    case WedgeWatch::Action::Reverse:
      // Backing out turns the front the other way round.
      inputs = {-1, -steerSign_, false};
      break;
    case WedgeWatch::Action::Flip:
      buttons_.Press(Action::IngameFlipVehicle);
      ++recorder.counts.recoveries;
      recorder.Event(t_, "recovered", JsonFields().Add("how", "flip"));
      // Flips and crashes share this count, so two crashes and a flip end the try on the next
      // riding frame.
      ++goalMishaps_;
      rider_.Clear();
      inputs = {};
      break;
  }
  // Clearing the route makes the next frame plan again to the same goal. Stunt jumps are left out
  // because their ramp foot and landing lie 32 m apart: halfway, the bike is 16 m from both points
  // and would count as off the route. A free ride has no goal route to measure, and the test on
  // goal_ keeps its 1e9 from clearing it.
  if (rider_.following() &&
      DistanceToRoute(goal_ ? goal_->route : Route{}, position) > kOffRouteMetres && goal_ &&
      goal_->type != CollectableType::StuntJump)
    rider_.Clear();
  RideController::Apply(inputs);
  traceTime_ += dt;
  // One line for every two seconds of riding; a goal of -1 means a free ride.
  if (traceTime_ >= 2) {
    traceTime_ = 0;
    char line[200];
    const TrafficLaneManager* traffic = TrafficLaneManager::Instance;
    std::snprintf(
        line, sizeof line,
        "Autopilot: t %.0f at (%.0f, %.0f) %.0f mph aiming %.0f, goal %d, %.0f m to go, %d cars",
        double(t_), double(position.x), double(position.z), double(bike->Speed),
        double(rider_.targetMph()), goal_ ? goal_->id : -1, double(rider_.metresLeft(position)),
        traffic ? int(traffic->CarObjects.size()) : 0);
    Log::Debug(line);
  }
  return false;
}

// The first call decides how the session ended and later ones are ignored. Every ending but "time"
// also logs an error event, with the logged error line if there is one and the given text
// otherwise. The closing sample is taken here because Update stops once done_ is set.
void Autopilot::Finish(const std::string& ended) {
  if (done_) return;
  done_ = true;
  recorder.ended = ended;
  recorder.playedSeconds = t_;
  if (ended != "time")
    recorder.Event(t_, "error",
                   JsonFields().Add("message", sessionError_.empty() ? ended : sessionError_));
  recorder.Sample(t_, Cash(), FuelFraction(), true);
  RideController::Apply({});
}

// Saves, then reads the stored text back and decodes it, so the result is what was really written
// rather than the value in memory. Gives 0 without a save manager and -1 when the text cannot be
// decoded.
long long Autopilot::SavedCash() {
  SaveDataManager* save = SaveDataManager::Instance;
  if (!save) return 0;
  save->SaveSingle(SaveDataTypes::SavedData_Analytics);
  const std::string stored =
      PlayerPrefs::GetString(SaveDataKey(SaveDataTypes::SavedData_Analytics), "");
  try {
    return save->DecryptString(stored, AnalyticsStore()).PlayerCash;
  } catch (const std::exception&) {
    return -1;
  }
}

bool Autopilot::WriteSession(const std::filesystem::path& file) {
  // A session still running when it is written counts as ended by time, not by an error.
  if (!done_) Finish("time");
  CollectableManager* collectables = CollectableManager::instance;
  const std::string list =
      collectables ? goals_.CollectablesJson(*collectables, settings.map) : "[]";
  const std::string secondCity = JsonFields()
                                     .Add("price", kSecondCityPrice)
                                     .Add("needPickups", kSecondCityPickups)
                                     .Add("needStuntJumps", kSecondCityJumps)
                                     .Add("needBikes", kSecondCityBikes)
                                     .Text();
  return recorder.Write(file, list, secondCity, Cash(), SavedCash());
}

}  // namespace vandrell
