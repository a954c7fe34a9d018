/*
 * Takes session files through the whole report: read, compute figures, draw plots, write
 * pacing.md. The plots come before the table because the table carries their note. Complaints
 * about single files and undrawn plots gather in one text, which reaches the caller through *error
 * at the end.
 */
#include "pacing_report.h"

#include <filesystem>
#include <fstream>

#include "pacing_figures.h"
#include "pacing_plots.h"
#include "pacing_table.h"
#include "session_file.h"

namespace vandrell {

bool WritePacingReport(const std::vector<std::string>& sessionFiles, const std::string& outDir, std::string* error) {
  std::vector<Session> sessions;
  std::vector<std::string> skipped;
  for (const std::string& file : sessionFiles) {
    std::string why;
    if (auto session = ReadSessionFile(file, &why)) sessions.push_back(std::move(*session));
    else skipped.push_back(why + " (skipped)");
  }
  std::string problems;
  for (const std::string& s : skipped) problems += (problems.empty() ? "" : "\n") + s;

  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  const std::vector<PacingFigures> figures = ComputePacingFigures(sessions);
  std::string plotsNote = "Nothing to plot: no session file could be read.";
  if (!sessions.empty() && !ec) {
    const PlotOutcome plots = DrawPacingPlots(sessions, figures, outDir);
    plotsNote = plots.note;
    // The table still comes; the note in it says why there are no plots.
    if (!plots.drawn) problems += (problems.empty() ? "" : "\n") + plots.note;
  }
  const std::filesystem::path table = std::filesystem::path(outDir) / "pacing.md";
  std::ofstream out(table);
  out << PacingMarkdown(figures, skipped, plotsNote);
  // Closing flushes the buffer, so a late write failure shows in the stream's state before it is
  // tested.
  out.close();
  if (ec || !out) {
    if (error) *error = (problems.empty() ? "" : problems + "\n") + table.string() + ": cannot be written" +
                        (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  // This can be non-empty although the result is true: undrawn plots are mentioned here but do not
  // count as a failure.
  if (error) *error = problems;
  return skipped.empty();
}

}  // namespace vandrell
