// Merges autopilot session files into a pacing report (pacing.md and plots), or writes the soak's
// per-minute CSV and verdict for each file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pacing_report.h"
#include "platform/cli/command_line.h"
#include "session_file.h"
#include "soak_csv.h"

namespace {

// One soak-m<map>-s<seed>.csv per session file in dir; the verdicts on stdout. 0 when every file read
// and passed.
int WriteSoakCsvs(const std::vector<std::string>& files, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int status = 0;
  for (const std::string& file : files) {
    std::string error;
    const auto session = vandrell::ReadSessionFile(file, &error);
    if (!session) {
      std::fprintf(stderr, VANDRELL_COMMAND ": %s (skipped)\n", error.c_str());
      status = 1;
      continue;
    }
    const auto csv = std::filesystem::path(dir) / ("soak-m" + std::to_string(session->map) + "-s" + std::to_string(session->seed) + ".csv");
    std::ofstream(csv) << vandrell::SoakCsv(*session);
    const vandrell::SoakVerdict verdict = vandrell::JudgeSoak(*session);
    std::printf("%s (%s)\n", verdict.text.c_str(), csv.string().c_str());
    if (!verdict.pass) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  eng::CommandLine line(VANDRELL_COMMAND,
                        "Merges autopilot session files (vandrell --autopilot) into a pacing report: pacing.md "
                        "with a table per map and skill, and PNG plots drawn by gnuplot.");
  std::string outDir = "pacing", soakDir;
  std::vector<std::string> files;
  line.Text("--out DIR", outDir, "The folder the report is written into (default: pacing)");
  line.Text("--soak-csv DIR", soakDir,
            "Instead of the report, write each file's soak figures as DIR/soak-m<map>-s<seed>.csv (a row a minute) and print "
            "its verdict");
  line.Texts("FILES", files, "Session files written by vandrell --autopilot");
  line.Required();
  line.Footer("Exit status: 0 when every file was read (and, with --soak-csv, every soak passed), 1 when a file was "
              "skipped or a soak failed, 2 for bad options.");
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  if (!soakDir.empty()) return WriteSoakCsvs(files, soakDir);
  std::string error;
  const bool ok = vandrell::WritePacingReport(files, outDir, &error);
  // One line per problem, each naming its file.
  for (size_t start = 0; start < error.size();) {
    const size_t end = std::min(error.find('\n', start), error.size());
    std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", error.substr(start, end - start).c_str());
    start = end + 1;
  }
  if (ok || !error.empty()) std::printf("report in %s\n", (std::filesystem::path(outDir) / "pacing.md").string().c_str());
  return ok ? 0 : 1;
}
