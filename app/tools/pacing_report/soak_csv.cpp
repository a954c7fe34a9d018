#include "soak_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "pacing_figures.h"

namespace vandrell {

namespace {

struct Minute {
  int64_t rssKiB = 0;
  std::vector<double> medians;
  double worst = 0;
  int errors = 0;
};

// Samples fall in the minute that ends at or after them: 10 s .. 60 s is minute 1. A sample's
// time runs a frame or so past its 10 s mark, which must not carry it into the next minute.
int MinuteOf(double t) {
  constexpr double kDriftSeconds = 1.0;
  return std::max(1, int(std::ceil((t - kDriftSeconds) / 60)));
}

std::map<int, Minute> Minutes(const Session& s) {
  std::map<int, Minute> minutes;
  for (const SessionSample& sample : s.samples) {
    Minute& m = minutes[MinuteOf(sample.t)];
    m.rssKiB = sample.rssKiB;
    m.medians.push_back(sample.frameMsMedian);
    m.worst = std::max(m.worst, sample.frameMsWorst);
    m.errors = sample.errors;
  }
  return minutes;
}

}  // namespace

std::string SoakCsv(const Session& session) {
  std::string csv = "minute,rssKiB,frameMsMedian,frameMsWorst,errors\n";
  for (const auto& [minute, m] : Minutes(session)) {
    char row[128];
    std::snprintf(row, sizeof row, "%d,%lld,%.2f,%.2f,%d\n", minute, (long long)m.rssKiB, SpreadOf(m.medians).median,
                  m.worst, m.errors);
    csv += row;
  }
  return csv;
}

SoakVerdict JudgeSoak(const Session& session) {
  SoakVerdict v;
  // The first minute loads the city and fills the caches; growth counts from its end.
  int64_t base = 0, peak = 0;
  for (const SessionSample& s : session.samples) {
    if (MinuteOf(s.t) == 1) base = s.rssKiB;
    else peak = std::max(peak, s.rssKiB);
    v.errors = std::max(v.errors, s.errors);
  }
  std::string firstError;
  int errorEvents = 0;
  for (const SessionEvent& e : session.events)
    if (e.kind == "error" && errorEvents++ == 0) firstError = e.message;
  v.errors = std::max(v.errors, errorEvents);
  // An error on the way in counts as much as one during the ride.
  if (session.startupErrors > 0) {
    v.errors += session.startupErrors;
    if (firstError.empty()) firstError = session.firstStartupError;
  }
  if (session.ended.rfind("error", 0) == 0) {
    v.errors = std::max(v.errors, 1);
    if (firstError.empty()) firstError = session.ended;
  }
  if (base > 0 && peak > 0) v.growthPercent = 100.0 * double(peak - base) / double(base);
  v.pass = v.growthPercent <= kSoakMaxGrowthPercent && v.errors == 0;
  char text[160];
  std::snprintf(text, sizeof text, "map %d: %s after %.1f min: memory growth after the first minute %.1f%% (limit %.0f%%), errors logged: %d",
                session.map, v.pass ? "pass" : "FAIL", session.playedSeconds / 60, v.growthPercent, kSoakMaxGrowthPercent,
                v.errors);
  v.text = text;
  if (!firstError.empty()) v.text += "; first: " + firstError;
  return v;
}

}  // namespace vandrell
