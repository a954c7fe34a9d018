// Merges autopilot session files into a pacing report: pacing.md and plots.
#include <cstdio>
#include <string>
#include <vector>

#include "pacing_report.h"
#include "platform/cli/command_line.h"

int main(int argc, char** argv) {
  eng::CommandLine line(VANDRELL_COMMAND, "Merges autopilot session files into a pacing report (pacing.md and plots).");
  std::string outDir = "pacing";
  std::vector<std::string> files;
  line.Text("--out DIR", outDir, "The folder the report is written into (default: pacing)");
  line.Texts("FILES", files, "Session files written by vandrell --autopilot");
  line.Required();
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  std::string error;
  const bool ok = vandrell::WritePacingReport(files, outDir, &error);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  return ok ? 0 : 1;
}
