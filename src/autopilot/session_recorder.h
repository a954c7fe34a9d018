#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "autopilot/json_text.h"

namespace vandrell {

// What one autopilot session did, kept as the session file tells it: counts, a sample every
// ten seconds of game time, the events in order, and the economy's tally.
class SessionRecorder {
 public:
  struct Counts {
    int donuts = 0, badges = 0, stuntJumps = 0;
    int crashes = 0, recoveries = 0, fuelStops = 0;
    int adverts = 0, rewardedAdverts = 0, purchases = 0;
    int unreachable = 0;
    int errors = 0, warnings = 0;                // logged during the ride
    int startupErrors = 0, startupWarnings = 0;  // before its first frame
    long long cashStart = 0, earned = 0, spent = 0;
  };
  struct Header {
    uint32_t seed = 1;
    int map = 0;
    std::string skill = "careful";
    float minutes = 20;
    bool realTime = false;
  };

  static constexpr float kSampleEvery = 10;  // seconds of game time

  Header header;
  Counts counts;
  std::string firstStartupError;  // the first error line logged before the ride, if any
  std::string ended = "time";
  float playedSeconds = 0;

  // An event at game time t; kind is put first.
  void Event(float t, std::string_view kind, JsonFields fields = {});
  // Every frame: its wall time in milliseconds.
  void FrameTook(double ms) { frameMs_.push_back(ms); }
  // A sample when one is due at t (and always when force is set).
  void Sample(float t, long long cash, float fuelFraction, bool force = false);
  const std::vector<std::string>& events() const { return events_; }
  int eventCount(std::string_view kind) const;

  // Written whole to a temporary name beside the file, then renamed. collectables and
  // secondCity are JSON texts; savedCash is what the saved progress holds.
  bool Write(const std::filesystem::path& file, const std::string& collectables,
             const std::string& secondCity, long long cashEnd, long long savedCash) const;
  bool agrees(long long savedCash) const {
    return counts.cashStart + counts.earned - counts.spent == savedCash;
  }

  static long ResidentKiB();

 private:
  std::vector<std::string> events_;
  std::vector<std::string> eventKinds_;
  std::vector<std::string> samples_;
  std::vector<double> frameMs_;
  float nextSample_ = kSampleEvery;
  float lastSampleAt_ = -1;
};

}  // namespace vandrell
