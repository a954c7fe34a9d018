#pragma once

#include <string>

#include "session_file.h"

namespace vandrell {

// The soak's figures of one session, a row a minute, and its verdict: it fails when resident
// memory after the first minute grows by more than kSoakMaxGrowthPercent, or an error is logged.
inline constexpr double kSoakMaxGrowthPercent = 5.0;

struct SoakVerdict {
  bool pass = false;
  double growthPercent = 0;
  int errors = 0;
  std::string text;  // one line: map, growth, errors, and the first error
};

// "minute,rssKiB,frameMsMedian,frameMsWorst,errors": per minute of game time the last sample's
// memory and errors, the median of its samples' median frames and the worst frame.
std::string SoakCsv(const Session& session);
SoakVerdict JudgeSoak(const Session& session);

}  // namespace vandrell
