#include "autopilot_batch.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "pacing_report.h"
#include "platform/tools.h"

namespace vandrell {

namespace {

std::string SessionFile(const AutopilotBatch& batch, uint32_t seed) {
  return (std::filesystem::path(batch.outDir) / AutopilotSessionFile(batch.map, batch.skill, seed)).string();
}

// parallel's command. The template holds only our own words and replacement strings; every
// value (the game's path, the folder, the skill) comes in as an input source of one item, which
// parallel never reads for replacement strings, and -q hands each as one argument without a
// shell. Input source 1 is the seeds: one job per seed.
std::vector<std::string> ParallelCommand(const AutopilotBatch& batch, const std::string& self) {
  std::vector<std::string> argv = {"parallel", "--will-cite", "--halt", "never", "-q", "{2}",
                                   "--autopilot", "1", "--minutes", "{3}", "--seed", "{1}", "--map", "{4}",
                                   "--skill", "{5}", "--out", "{6}", "--no-report"};
  if (batch.realTime) argv.push_back("--real-time");
  argv.push_back(":::");
  for (int i = 0; i < batch.sessions; ++i) argv.push_back(std::to_string(batch.seed + uint32_t(i)));
  for (const std::string& value :
       {self, std::to_string(batch.minutes), std::to_string(batch.map), batch.skill, batch.outDir}) {
    argv.push_back(":::");
    argv.push_back(value);
  }
  return argv;
}

}  // namespace

std::string AutopilotSessionFile(int map, const std::string& skill, uint32_t seed) {
  return "session-m" + std::to_string(map) + "-" + skill + "-s" + std::to_string(seed) + ".json";
}

int RunAutopilotBatch(const AutopilotBatch& batch, const std::string& self) {
  if (eng::FindProgram("parallel").empty()) {
    std::fprintf(stderr, "autopilot: GNU parallel is not installed (Debian package parallel); it runs the %d sessions\n",
                 batch.sessions);
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(batch.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "autopilot: cannot make %s: %s\n", batch.outDir.c_str(), ec.message().c_str());
    return 1;
  }
  // Files of an earlier run must not count as this run's.
  for (int i = 0; i < batch.sessions; ++i) std::filesystem::remove(SessionFile(batch, batch.seed + uint32_t(i)), ec);

  const eng::ProcessResult run = eng::RunProcess(ParallelCommand(batch, self));
  if (!run.started) {
    std::fprintf(stderr, "autopilot: %s\n", run.error.c_str());
    return 1;
  }
  std::vector<std::string> files;
  int missing = 0;
  for (int i = 0; i < batch.sessions; ++i) {
    const std::string file = SessionFile(batch, batch.seed + uint32_t(i));
    if (std::filesystem::exists(file, ec)) files.push_back(file);
    else {
      ++missing;
      std::fprintf(stderr, "autopilot: the session of seed %u wrote no %s\n", batch.seed + uint32_t(i), file.c_str());
    }
  }
  std::string error;
  const bool reported = !files.empty() && WritePacingReport(files, batch.outDir, &error);
  if (!error.empty()) std::fprintf(stderr, "autopilot: %s\n", error.c_str());
  std::printf("autopilot: %zu of %d sessions done; report in %s/pacing.md\n", files.size(), batch.sessions,
              batch.outDir.c_str());
  return missing == 0 && run.status == 0 && reported ? 0 : 1;
}

}  // namespace vandrell
