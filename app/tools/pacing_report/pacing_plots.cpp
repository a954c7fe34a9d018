/*
 * Turns sessions and their figures into gnuplot data files, a script that reads them and, when
 * gnuplot runs, PNG pictures. Sessions are grouped by map, and each group gets two data files with
 * one block per session. The plot commands address these blocks by number, so the writers and
 * Lines must walk the same group in the same order. The script builds up in memory while the data
 * files are written, is saved as pacing.gp and is then run with outDir as its working folder,
 * which is why it names files without a path. Data and script stay behind when gnuplot is absent
 * or fails.
 */
#include "pacing_plots.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/tools.h"

namespace vandrell {

namespace {

namespace fs = std::filesystem;

// Past this many sessions a legend would hide the plot: the lines go unnamed.
constexpr size_t kMaxLegendLines = 12;

// Texts from session files go into gnuplot's quoted strings: only plain characters pass.
std::string Plain(const std::string& text) {
  // A quote or backslash would end or alter the quoted string, and a line break would end the
  // comment line. The cast matters because isalnum is undefined for negative char values.
  std::string out;
  for (char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ') out += c;
  return out;
}

std::string SessionTitle(const Session& s) { return "seed " + std::to_string(s.seed) + " " + Plain(s.skill); }

std::string MapTitle(int map) { return map == 0 ? "map 0 (first city)" : "map " + std::to_string(map) + " (second city)"; }

// One block per session (gnuplot's index), in the order of `sessions`.
void WriteCash(const fs::path& file, const std::vector<const Session*>& sessions) {
  std::ofstream out(file);
  for (const Session* s : sessions) {
    out << "# " << SessionTitle(*s) << "\n# minutes cash\n";
    for (const SessionSample& sample : s->samples) out << sample.t / 60 << " " << sample.cash << "\n";
    // Two blank lines end a gnuplot index block; a single one would only break the curve inside
    // the same block.
    out << "\n\n";
  }
}

void WriteUnlocks(const fs::path& file, const std::vector<const Session*>& sessions) {
  std::ofstream out(file);
  for (const Session* s : sessions) {
    // The row of zeros starts both step curves at the origin.
    out << "# " << SessionTitle(*s) << "\n# minutes pickups purchases\n0 0 0\n";
    int pickups = 0, purchases = 0;
    for (const SessionEvent& e : s->events) {
      if (e.kind == "pickup") ++pickups;
      else if (e.kind == "purchase") ++purchases;
      else continue;
      // Both running counts go into every row: a pickup at 120 s and a purchase at 180 s give "2 1
      // 0" and "3 1 1".
      out << e.t / 60 << " " << pickups << " " << purchases << "\n";
    }
    // Repeats the final counts at the end of play, so the steps run flat to there instead of
    // stopping at the last unlock.
    out << s->playedSeconds / 60 << " " << pickups << " " << purchases << "\n\n\n";
  }
}

std::string Lines(const std::string& data, const std::vector<const Session*>& sessions, const std::string& columns,
                  const std::string& style) {
  // The loop's bounds are inclusive: 13 sessions give i=0:12. The size is above the limit here, so
  // the subtraction cannot wrap.
  if (sessions.size() > kMaxLegendLines)
    return "plot for [i=0:" + std::to_string(sessions.size() - 1) + "] \"" + data + "\" index i using " + columns +
           " with " + style + " notitle\n";
  std::string plot;
  for (size_t i = 0; i < sessions.size(); ++i) {
    // Only the first clause opens with "plot"; later ones follow a comma and a backslash, which
    // continues the command on the next line.
    plot += (i ? ", \\\n     " : "plot ") + std::string("\"") + data + "\" index " + std::to_string(i) + " using " +
            columns + " with " + style;
    plot += " title \"" + SessionTitle(*sessions[i]) + "\"";
  }
  return plot + "\n";
}

}  // namespace

PlotOutcome DrawPacingPlots(const std::vector<Session>& sessions, const std::vector<PacingFigures>& figures,
                            const std::string& outDir, const std::string& gnuplot) {
  PlotOutcome outcome;
  // The folder must exist by now, as nothing here creates it.
  const fs::path dir(outDir);
  std::map<int, std::vector<const Session*>> byMap;
  // The groups hold pointers into the caller's vector, which must not change while they are in
  // use. Within a map the sessions keep their input order.
  for (const Session& s : sessions) byMap[s.map].push_back(&s);

  std::ostringstream script;
  script << "# Drawn by vandrell-pacing-report: gnuplot pacing.gp in this folder.\n"
            "set terminal pngcairo size 1000,600 font \"DejaVu Sans,10\"\n"
            "set grid\nset key outside right top\nset xlabel \"minutes of play\"\n";
  for (const auto& [map, group] : byMap) {
    const std::string m = std::to_string(map);
    WriteCash(dir / ("cash-m" + m + ".dat"), group);
    WriteUnlocks(dir / ("unlocks-m" + m + ".dat"), group);
    script << "\nset output \"cash-m" << m << ".png\"\nset title \"Cash over time, " << MapTitle(map) << ", "
           << group.size() << " sessions\"\nset ylabel \"cash\"\n"
           << Lines("cash-m" + m + ".dat", group, "1:2", "lines");
    // Both panels read the same file, column 2 for pickups and column 3 for purchases. The
    // multiplot is closed before the next output is set.
    script << "\nset output \"unlocks-m" << m << ".png\"\nset multiplot layout 2,1 title \"Unlocks over time, "
           << MapTitle(map) << "\"\nset title \"pickups collected\"\nset ylabel \"pickups\"\n"
           << Lines("unlocks-m" + m + ".dat", group, "1:2", "steps")
           << "set title \"purchases made\"\nset ylabel \"purchases\"\n"
           << Lines("unlocks-m" + m + ".dat", group, "1:3", "steps") << "unset multiplot\n";
    // The names are listed before anything is drawn, so they mean existing pictures only if drawn
    // is true.
    outcome.pictures.push_back("cash-m" + m + ".png");
    outcome.pictures.push_back("unlocks-m" + m + ".png");
  }
  {
    // The inner scope closes spread.dat before gnuplot has to read it.
    std::ofstream out(dir / "spread.dat");
    out << "# group label median min max (cash earned per minute over sessions)\n";
    int i = 0;
    for (const PacingFigures& f : figures)
      out << ++i << " \"map " << f.map << " " << Plain(f.skill) << "\" " << f.cashPerMinute.median << " "
          << f.cashPerMinute.min << " " << f.cashPerMinute.max << "\n";
    // Settings carry over from plot to plot, so this one, which changes the x label and the
    // ranges, comes last. Groups sit at x = 1, 2, 3, and three of them give the range 0.5 to 3.5,
    // half a slot free on either side.
    script << "\nset output \"spread.png\"\nset title \"Cash earned per minute over sessions: median and min-max\"\n"
              "set xlabel \"map and skill\"\nset ylabel \"cash per minute\"\nset xrange [0.5:"
           << i << ".5]\nset yrange [0:*]\nset bars 4\n"
              "plot \"spread.dat\" using 1:3:4:5:xtic(2) with yerrorbars pt 7 ps 1.5 title \"median, min-max\"\n";
    outcome.pictures.push_back("spread.png");
  }
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the run.
  std::ofstream(dir / "pacing.gp") << script.str();

  const std::string found = eng::FindProgram(gnuplot);
  if (found.empty()) {
    outcome.note = "The plots were not drawn: gnuplot is not installed (Debian package gnuplot-nox). "
                   "Their data and pacing.gp are in this folder; `gnuplot pacing.gp` here draws them.";
    return outcome;
  }
  eng::ProcessOptions options;
  options.workingDir = outDir;
  // An absolute path means the same file whether it is resolved before or after the change to
  // outDir.
  options.outputFile = fs::absolute(dir / "gnuplot.log").string();
  const eng::ProcessResult run = eng::RunProcess({found, "pacing.gp"}, options);
  if (!run.started || run.status != 0) {
    outcome.note = "The plots were not drawn: " +
                   (run.started ? "gnuplot ended with status " + std::to_string(run.status) + " (see gnuplot.log)" : run.error) +
                   ".";
    return outcome;
  }
  outcome.drawn = true;
  outcome.note = "Drawn by gnuplot from pacing.gp and the .dat files beside it:";
  for (const std::string& picture : outcome.pictures) outcome.note += "\n- [" + picture + "](" + picture + ")";
  return outcome;
}

}  // namespace vandrell
