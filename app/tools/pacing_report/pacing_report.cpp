#include "pacing_report.h"

#include <filesystem>
#include <fstream>

#include "session_file.h"

namespace vandrell {

bool WritePacingReport(const std::vector<std::string>& sessionFiles, const std::string& outDir, std::string* error) {
  std::vector<Session> sessions;
  std::string skipped;
  for (const std::string& file : sessionFiles) {
    std::string why;
    if (auto session = ReadSessionFile(file, &why)) sessions.push_back(std::move(*session));
    else skipped += (skipped.empty() ? "" : "\n") + why;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  std::ofstream out(std::filesystem::path(outDir) / "pacing.md");
  out << "# Pacing\n\n" << sessions.size() << " sessions\n";
  if (!out) {
    if (error) *error = outDir + "/pacing.md: cannot be written";
    return false;
  }
  if (error) *error = skipped;
  return skipped.empty();
}

}  // namespace vandrell
