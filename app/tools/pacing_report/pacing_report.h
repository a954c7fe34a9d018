#pragma once

#include <string>
#include <vector>

namespace vandrell {

// Merges autopilot session files (any seeds, maps and skills) into outDir: pacing.md with a
// table per map and skill, and PNG plots drawn by gnuplot. A file that is not a session file is
// named in *error and skipped; the rest is still reported. Returns false when any file was
// skipped or the table could not be written (*error says why); a missing gnuplot only leaves
// the plots out, and pacing.md says so.
bool WritePacingReport(const std::vector<std::string>& sessionFiles, const std::string& outDir,
                       std::string* error = nullptr);

}  // namespace vandrell
