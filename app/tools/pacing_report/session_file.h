#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrell {

// One autopilot session as its file gives it (app/tools/pacing_report/README.md); optional
// keys that are absent read as their defaults here.
struct SessionSample {
  double t = 0;
  int64_t cash = 0, earned = 0, spent = 0;
  int donuts = 0, badges = 0, stuntJumps = 0, crashes = 0, recoveries = 0, fuelStops = 0;
  double fuel = 0;
  int adverts = 0, rewardedAdverts = 0, purchases = 0;
  int64_t rssKiB = 0;
  double frameMsMedian = 0, frameMsWorst = 0;
  int errors = 0, warnings = 0;
};

struct SessionEvent {
  double t = 0;
  std::string kind;  // pickup, crash, recovered, fuelStop, outOfFuel, purchase, advert, secondCity, unreachable, error
  std::string type;  // pickup and unreachable: donut, badge, stuntJump
  int id = -1;
  int64_t reward = 0, price = 0;
  std::string item, name;  // purchase: bike, rider or part, and its name
  bool rewarded = false;   // advert
  std::string by;          // secondCity: objectives or cash
  std::array<double, 3> position{};
  std::string why, message;
};

struct SessionCollectable {
  int id = -1;
  std::string type;
  std::array<double, 3> position{};
  bool collected = false, reachable = true;
  int tries = 0;
};

struct SecondCityTerms {
  int64_t price = 0;
  int needPickups = 0, needStuntJumps = 0;
  int needBikes = 0;  // owned, the free first bike included
};

struct SessionTotals {
  int64_t cashStart = 0, earned = 0, spent = 0, cashEnd = 0, savedCash = 0;
  bool agree = false;
};

struct Session {
  std::string file;
  std::string gameVersion;
  uint32_t seed = 0;
  int map = 0;
  std::string skill;
  double minutes = 0, playedSeconds = 0;
  std::string ended;
  bool realTime = false;
  int startupErrors = 0;  // logged before the first ride frame
  std::string firstStartupError;
  std::vector<SessionSample> samples;
  std::vector<SessionEvent> events;
  std::vector<SessionCollectable> collectables;
  std::optional<SecondCityTerms> secondCity;
  std::optional<SessionTotals> totals;
};

inline constexpr const char* kSessionFormat = "vandrell-autopilot-session";
inline constexpr int kSessionFormatVersion = 1;

// Reads one session file; nullopt with *error naming the file and the fault when it is not a
// session file of our format version.
std::optional<Session> ReadSessionFile(const std::string& path, std::string* error);
// The same from a file's text; source names it in messages.
std::optional<Session> ParseSession(std::string_view text, const std::string& source, std::string* error);

}  // namespace vandrell
