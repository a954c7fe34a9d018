/*
 * Formats computed pacing figures as the Markdown text of pacing.md, without touching any file.
 * PacingMarkdown writes the heading, then for each map and skill a table of medians and ranges
 * followed by plain-language answers about the first hour, and closes with the economy check,
 * skipped files and plots. The section writers append to one shared stream, so the order of calls
 * is the order on the page. Small helpers turn spreads, durations and ways to the second city into
 * text, so that tables and sentences word them alike.
 */
#include "pacing_table.h"

#include <cstdio>
#include <sstream>

namespace vandrell {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "512 (430-600)": the median and the range over sessions.
std::string SpreadText(const Spread& s, int decimals) {
  // An empty spread has no median worth printing; a dash keeps it apart from a measured zero.
  if (s.count == 0) return "-";
  std::string text = Fixed(s.median, decimals);
  // The range is left out when it would say nothing more than the median: one session, or equal
  // extremes. The extremes are compared before rounding.
  if (s.count > 1 && s.min != s.max) text += " (" + Fixed(s.min, decimals) + "-" + Fixed(s.max, decimals) + ")";
  return text;
}

std::string ReachedText(const Reached& r, int sessions) {
  const std::string count = std::to_string(r.sessions) + " of " + std::to_string(sessions);
  // With no session there, no median exists to format, so the text says so instead of showing a
  // zero time.
  if (r.sessions == 0) return "not reached (0 of " + std::to_string(sessions) + ")";
  return DurationText(r.seconds.median) + " (" + count + ")";
}

std::string MapName(int map) { return map == 0 ? "Map 0 (first city)" : "Map " + std::to_string(map) + " (second city)"; }

std::string TypeName(const std::string& type, bool plural) {
  // This is the one type name that needs splitting into words; others are used as they are, with
  // an "s" for the plural.
  if (type == "stuntJump") return plural ? "stunt jumps" : "stunt jump";
  return plural ? type + "s" : type;
}

std::string PositionText(const std::array<double, 3>& p) {
  return std::string("(").append(Fixed(p[0], 1)) + ", " + Fixed(p[1], 1) + ", " + Fixed(p[2], 1) + ")";
}

// The sooner of the two ways to the second city, as a median time, and whether it is projected.
struct Soonest {
  bool any = false, projected = false;
  double seconds = 0;
  std::string way;
};

Soonest SoonestWay(const PacingFigures& f) {
  Soonest best;
  for (const auto& [way, name] : {std::pair{&f.byObjectives, "by objectives"}, std::pair{&f.byCash, "by cash"}}) {
    // A way without a single time cannot compete; its empty spread must not enter as a median of
    // zero.
    if (way->seconds.empty()) continue;
    const double median = SpreadOf(way->seconds).median;
    // The strict comparison keeps "by objectives" on a tie, since it is tried first. One projected
    // session is enough to mark the way as projected. With medians of 9000 s by objectives and
    // 7200 s by cash, cash wins.
    if (!best.any || median < best.seconds) best = {true, way->projected > 0, median, name};
  }
  return best;
}

void Table(std::ostringstream& out, const PacingFigures& f) {
  const int n = int(f.seeds.size());
  // Runs of consecutive seeds fold into "1-1000".
  std::string seeds;
  // Expects ascending seeds; others simply do not fold. Seeds 1, 2, 3, 7, 8 first give i = 0 and j
  // = 2, written "1-3", then i = 3 and j = 4, written "7, 8".
  for (size_t i = 0; i < f.seeds.size();) {
    size_t j = i;
    while (j + 1 < f.seeds.size() && f.seeds[j + 1] == f.seeds[j] + 1) ++j;
    seeds += (seeds.empty() ? "" : ", ") + std::to_string(f.seeds[i]);
    // A dash needs at least three seeds in a row; a pair is written with a comma.
    if (j > i + 1) seeds.append("-").append(std::to_string(f.seeds[j]));
    else if (j == i + 1) seeds.append(", ").append(std::to_string(f.seeds[j]));
    i = j + 1;
  }
  out << "| figure | median (min-max over sessions) |\n|---|---|\n";
  out << "| sessions | " << n << (n == 1 ? " (seed " : " (seeds ") << seeds << ") |\n";
  out << "| minutes played | " << Fixed(f.minutesPlayed, 1) << " in all |\n";
  if (!f.endedEarly.empty()) {
    out << "| sessions ended by an error | " << f.endedEarly.size() << " (first: " << f.endedEarly.front() << ") |\n";
  }
  out << "| cash earned per minute | " << SpreadText(f.cashPerMinute, 0) << " |\n";
  for (const std::string& type : kPickupTypes) {
    // A type without an entry gets no row, while the list of types fixes the order of the rows
    // that appear.
    auto it = f.pickupsPerMinute.find(type);
    if (it != f.pickupsPerMinute.end()) out << "| " << TypeName(type, true) << " per minute | " << SpreadText(it->second, 2) << " |\n";
  }
  out << "| crashes per hour | " << SpreadText(f.crashesPerHour, 1) << " |\n";
  out << "| fuel stops per hour | " << SpreadText(f.fuelStopsPerHour, 1) << " |\n";
  out << "| adverts seen per hour | " << SpreadText(f.advertsPerHour, 1) << " |\n";
  out << "| rewarded adverts taken per hour | " << SpreadText(f.rewardedAdvertsPerHour, 1) << " |\n";
  out << "| time to the first purchase | " << ReachedText(f.firstPurchase, n) << " |\n";
  for (const auto& [name, reached] : f.purchases) out << "| time to " << name << " | " << ReachedText(reached, n) << " |\n";
  if (f.map != 0) return;  // already there
  out << "| time to the second city by objectives | " << SecondCityText(f.byObjectives) << " |\n";
  out << "| time to the second city by cash | " << SecondCityText(f.byCash) << " |\n";
}

void FirstHour(std::ostringstream& out, const PacingFigures& f) {
  const int n = int(f.seeds.size());
  out << "\n### The first hour\n\n";
  if (f.firstPurchase.sessions == 0)
    out << "- No session bought anything in its " << Fixed(f.minutesPlayed / n, 1) << " minutes (median) of play.\n";
  else
    out << "- The first purchase comes after " << DurationText(f.firstPurchase.seconds.median) << " (median; "
        << f.firstPurchase.sessions << " of " << n << " sessions bought something).\n";

  // A total of zero means that no collectables were listed, which must not read as "0 of 0
  // reached".
  if (f.allCollectables.total == 0) {
    out << "- The sessions list no collectables, so what a player reaches is not known.\n";
  } else {
    out << "- A player reaches " << f.allCollectables.collected << " of the map's " << f.allCollectables.total
        << " collectables (collected in at least one session):";
    std::string sep = " ";
    for (const auto& [type, count] : f.collectables) {
      out << sep << TypeName(type, true) << " " << count.collected << " of " << count.total;
      sep = ", ";
    }
    out << ".\n";
  }

  if (f.unreachable.empty()) {
    out << "- No collectable was found unreachable.\n";
  } else {
    // The blank line before the header lets Markdown see a table rather than more text of the
    // bullet.
    out << "- " << f.unreachable.size() << (f.unreachable.size() == 1 ? " collectable is" : " collectables are")
        << " unreachable:\n\n| id | type | position | why | sessions |\n|---|---|---|---|---|\n";
    for (const UnreachableCollectable& u : f.unreachable)
      out << "| " << u.id << " | " << TypeName(u.type, false) << " | " << PositionText(u.position) << " | "
          << (u.why.empty() ? "given up by the autopilot" : u.why) << " | " << u.sessions << " of " << n << " |\n";
    // Ends the table; without the blank line the next bullet would be taken for another row.
    out << "\n";
  }

  if (f.map != 0) {
    out << "- This is the second city: what it takes to get here is measured on map 0.\n";
    return;
  }
  const Soonest soonest = SoonestWay(f);
  const std::string threshold = DurationText(kSecondCityThresholdSeconds);
  if (!soonest.any) {
    // Reached only when neither way has a time, so both reasons are given.
    out << "- The second city cannot be earned by play: " << f.byObjectives.neverWhy << "; " << f.byCash.neverWhy << ".\n";
  } else {
    const std::string when = std::string(soonest.projected ? "~" : "").append(DurationText(soonest.seconds)) +
                             (soonest.projected ? " (projected)" : " (measured)");
    // Compares unrounded seconds, and exactly the threshold still counts as yes. At 7210 s the
    // answer is no, although the time prints as "2.0 h", just like the threshold.
    if (soonest.seconds <= kSecondCityThresholdSeconds)
      out << "- Yes, the second city can be earned by play within " << threshold << ": " << soonest.way << " in "
          << when << ".\n";
    else
      out << "- No, the second city is not earned by play within " << threshold << ": the sooner way, "
          << soonest.way << ", takes " << when << ".\n";
  }
}

}  // namespace

std::string DurationText(double seconds) {
  // The unit is chosen before rounding: 750 s gives "12.5 min", 3599 s gives "60.0 min" and 3600 s
  // gives "1.0 h".
  if (seconds < 3600) return Fixed(seconds / 60, 1) + " min";
  return Fixed(seconds / 3600, 1) + " h";
}

std::string SecondCityText(const SecondCityWay& way) {
  // Measured, projected and never are disjoint outcomes here, and their sum is the "of" number in
  // the texts below.
  const int n = way.measured + way.projected + way.never;
  std::string text;
  if (way.seconds.empty()) return "not reachable in " + std::to_string(n) + " of " + std::to_string(n) + ": " + way.neverWhy;
  const double median = SpreadOf(way.seconds).median;
  // A single projected session makes the whole median a projection. One measured and seven
  // projected with a median of 12240 s give "~3.4 h (projected; measured in 1 of 8)".
  if (way.projected == 0)
    text = DurationText(median) + " (measured in " + std::to_string(way.measured) + " of " + std::to_string(n) + ")";
  else
    text = std::string("~").append(DurationText(median)) + " (projected; measured in " + std::to_string(way.measured) + " of " +
           std::to_string(n) + ")";
  // The median covers only the sessions that have a time, so those without one are added
  // separately with the reason.
  if (way.never > 0) text += "; not reachable in " + std::to_string(way.never) + ": " + way.neverWhy;
  return text;
}

std::string PacingMarkdown(const std::vector<PacingFigures>& figures, const std::vector<std::string>& skipped,
                           const std::string& plotsNote) {
  std::ostringstream out;
  out << "# Pacing\n\nFrom " ;
  int sessions = 0;
  // Counted from the figures' seeds, so skipped files are not in it. The economy check uses the
  // same number as its total.
  for (const PacingFigures& f : figures) sessions += int(f.seeds.size());
  out << sessions << " autopilot session" << (sessions == 1 ? "" : "s")
      << ". Rates are per minute or hour of play; times are of game time from the first ride frame. "
         "A time to the second city not reached in a session is projected from that session's own pace.\n";
  for (const PacingFigures& f : figures) {
    out << "\n## " << MapName(f.map) << ", " << f.skill << "\n\n";
    Table(out, f);
    FirstHour(out, f);
  }
  out << "\n## Economy check\n\n";
  int agreeing = 0, without = 0;
  std::vector<std::string> disagreeing;
  // The check pools all maps and skills, unlike the sections above it.
  for (const PacingFigures& f : figures) {
    agreeing += f.agreeing;
    without += f.withoutTotals;
    disagreeing.insert(disagreeing.end(), f.disagreeing.begin(), f.disagreeing.end());
  }
  out << agreeing << " of " << sessions << " sessions' own tallies agree with the saved progress";
  if (without) out << "; " << without << " gave no totals";
  out << ".\n";
  for (const std::string& d : disagreeing) out << "- disagrees: " << d << "\n";
  if (!skipped.empty()) {
    out << "\n## Skipped files\n\n";
    for (const std::string& s : skipped) out << "- " << s << "\n";
  }
  out << "\n## Plots\n\n" << plotsNote << "\n";
  return out.str();
}

}  // namespace vandrell
