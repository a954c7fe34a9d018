#pragma once

#include <string>

#include "session_file.h"

namespace vandrell {

// The soak's figures of one session, a row a minute, and its verdict: it fails when resident
// memory grows by more than kSoakMaxLateGrowthPercent over the second half of the ride, or an
// error is logged. The first half may take memory once (the first purchases of a ride); a leak
// keeps taking it to the end.
inline constexpr double kSoakMaxLateGrowthPercent = 1.0;

struct SoakVerdict {
  bool pass = false;
  double growthPercent = 0;      // from the end of the first minute to the peak after it
  double lateGrowthPercent = 0;  // from the half-way minute to the peak after it
  int errors = 0;
  std::string text;  // one line: map, growth, errors, and the first error
};

// "minute,rssKiB,frameMsMedian,frameMsWorst,errors": per minute of game time the last sample's
// memory and errors, the median of its samples' median frames and the worst frame.
std::string SoakCsv(const Session& session);
SoakVerdict JudgeSoak(const Session& session);

}  // namespace vandrell
