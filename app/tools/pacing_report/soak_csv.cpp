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
  // The first minute loads the city and fills the caches; growth counts from its end. The
  // verdict's growth counts from the half-way minute, past the first purchases.
  const int halfWay = std::max(1, MinuteOf(session.playedSeconds / 2));
  int64_t base = 0, peak = 0, lateBase = 0, latePeak = 0;
  for (const SessionSample& s : session.samples) {
    const int minute = MinuteOf(s.t);
    if (minute == 1) base = s.rssKiB;
    else peak = std::max(peak, s.rssKiB);
    if (minute <= halfWay) lateBase = s.rssKiB;
    else latePeak = std::max(latePeak, s.rssKiB);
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
  if (lateBase > 0 && latePeak > 0) v.lateGrowthPercent = 100.0 * double(latePeak - lateBase) / double(lateBase);
  v.pass = v.lateGrowthPercent <= kSoakMaxLateGrowthPercent && v.errors == 0;
  char text[200];
  std::snprintf(text, sizeof text,
                "map %d: %s after %.1f min: memory growth over the second half %.1f%% (limit %.0f%%), after the "
                "first minute %.1f%%, errors logged: %d",
                session.map, v.pass ? "pass" : "FAIL", session.playedSeconds / 60, v.lateGrowthPercent,
                kSoakMaxLateGrowthPercent, v.growthPercent, v.errors);
  v.text = text;
  if (!firstError.empty()) v.text += "; first: " + firstError;
  return v;
}

}  // namespace vandrell
