#pragma once

#include <string>
#include <vector>

#include "pacing_figures.h"
#include "session_file.h"

namespace vandrell {

struct PlotOutcome {
  bool drawn = false;
  std::vector<std::string> pictures;  // file names inside outDir
  std::string note;                   // for pacing.md: what was drawn, or why nothing was
};

// Writes the plots' data files and pacing.gp into outDir and has gnuplot draw them as PNG:
// cash over time per map (a line per session), pickups and purchases over time per map, and the
// spread of cash per minute over sessions per map and skill. The gnuplot program is looked up on
// PATH unless named.
PlotOutcome DrawPacingPlots(const std::vector<Session>& sessions, const std::vector<PacingFigures>& figures,
                            const std::string& outDir, const std::string& gnuplot = "gnuplot");

}  // namespace vandrell
