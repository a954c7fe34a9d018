#pragma once

#include <cstdint>
#include <string>

namespace vandrell {

// Many autopilot sessions at once: one child `vandrell --autopilot 1` per seed, run by GNU
// parallel (one job per core), then the pacing report over the session files they wrote.
struct AutopilotBatch {
  int sessions = 1;
  float minutes = 20;
  uint32_t seed = 1;  // sessions use seeds seed .. seed + sessions - 1
  int map = 0;
  std::string skill = "careful";
  std::string outDir = "pacing";
  bool realTime = false;
};

// The file one session writes into its folder: session-m<map>-<skill>-s<seed>.json, so runs of
// both skills and both maps can share a folder.
std::string AutopilotSessionFile(int map, const std::string& skill, uint32_t seed);

// self: the game's own executable. Returns 0 when every session wrote its file, else 1 (also
// when parallel is missing, said on stderr).
int RunAutopilotBatch(const AutopilotBatch& batch, const std::string& self);

}  // namespace vandrell
