// Prints the local analytics database as tables; --plot draws events over time as a PNG.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "platform/cli/command_line.h"
#include "platform/engine.h"
#include "platform/tools.h"

namespace {

std::string ValueText(const eng::AnalyticsValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return std::to_string(std::get<double>(v));
}

void PrintTables(const eng::AnalyticsRecords& r) {
  std::printf("%-6s %-18s %-40s %s\n", "id", "time", "event", "parameters");
  for (const auto& e : r.events) {
    std::string parameters;
    for (const auto& p : e.parameters) parameters += p.name + "=" + ValueText(p.value) + " ";
    std::printf("%-6lld %-18.3f %-40s %s\n", (long long)e.id, e.time, e.name.c_str(), parameters.c_str());
  }
  for (const auto& [title, pairs] : {std::pair{"user properties", &r.userProperties},
                                     std::pair{"crash keys", &r.crashKeys}, std::pair{"user ids", &r.userIds}}) {
    std::printf("\n%s\n", title);
    for (const auto& p : *pairs) std::printf("  %-24s %s\n", p.name.c_str(), p.value.c_str());
  }
  std::printf("\nerrors\n");
  for (const auto& e : r.errors) std::printf("  %-18.3f %-9s %s %s\n", e.time, e.kind.c_str(), e.type.c_str(), e.message.c_str());
}

void Fill(eng::Image& image, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
}

// One row per event name (listed on stdout), one mark per event at its time; grey ticks mark
// whole seconds from the first event.
bool Plot(const eng::AnalyticsRecords& r, const std::string& file) {
  constexpr int kWidth = 800, kRowHeight = 16, kMargin = 8;
  std::map<std::string, int> rows;
  for (const auto& e : r.events) rows.emplace(e.name, 0);
  int row = 0;
  for (auto& [name, index] : rows) index = row++;
  eng::Image image;
  image.width = kWidth;
  image.height = std::max(1, row) * kRowHeight + 2 * kMargin;
  image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 255);
  for (int i = 0; i < row; ++i) {
    int y = kMargin + i * kRowHeight + kRowHeight / 2;
    Fill(image, kMargin, y, kWidth - kMargin, y + 1, 225, 225, 225);
  }
  if (!r.events.empty()) {
    double first = r.events.front().time, last = r.events.back().time;
    double span = std::max(last - first, 1e-3);  // seconds
    auto xOf = [&](double t) { return kMargin + int((t - first) / span * (kWidth - 2 * kMargin - 1)); };
    for (double second = 0; second <= span && second < 10000; second += 1)
      Fill(image, xOf(first + second), 0, xOf(first + second) + 1, kMargin / 2, 160, 160, 160);
    for (const auto& e : r.events) {
      int x = xOf(e.time);
      int y = kMargin + rows[e.name] * kRowHeight + kRowHeight / 2;
      Fill(image, x - 1, y - 4, x + 2, y + 5, 30, uint8_t(60 + 40 * (rows[e.name] % 4)), 200);
    }
    std::printf("%.3f s from the first event to the last\n", span);
  }
  for (const auto& [name, index] : rows) std::printf("row %d: %s\n", index, name.c_str());
  return eng::Png::Write(file, image);
}

}  // namespace

int main(int argc, char** argv) {
  eng::CommandLine line(VANDRELL_COMMAND, "Prints the game's local analytics database as tables, or plots its events.");
  std::string database, plot;
  line.Text("DATABASE", database, "The analytics database (analytics.sqlite in the data folder)");
  line.Required();
  line.Text("--plot OUT.png", plot, "Draw the events over time into OUT.png instead of printing tables");
  if (int status = line.Parse(argc, argv); status >= 0) return status;
  try {
    eng::AnalyticsRecords records = eng::ReadAnalyticsDatabase(database);
    if (!plot.empty()) return Plot(records, plot) ? 0 : 1;
    PrintTables(records);
  } catch (const std::exception& e) {
    std::fprintf(stderr, VANDRELL_COMMAND ": %s\n", e.what());
    return 1;
  }
  return 0;
}
