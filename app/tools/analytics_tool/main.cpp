// Prints the local analytics database as tables; --plot draws events over time as a PNG.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "platform/render/image.h"
#include "platform/services/analytics/analytics_database.h"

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

// One row per event name, one dot per event at its time.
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
  if (!r.events.empty()) {
    double first = r.events.front().time, last = r.events.back().time;
    double span = std::max(last - first, 1e-3);
    for (const auto& e : r.events) {
      int x = kMargin + int((e.time - first) / span * (kWidth - 2 * kMargin - 1));
      int y = kMargin + rows[e.name] * kRowHeight + kRowHeight / 2;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          size_t at = (size_t(y + dy) * size_t(kWidth) + size_t(std::clamp(x + dx, 0, kWidth - 1))) * 4;
          image.rgba[at] = 30;
          image.rgba[at + 1] = uint8_t(60 + 40 * (rows[e.name] % 4));
          image.rgba[at + 2] = 200;
        }
    }
  }
  for (const auto& [name, index] : rows) std::printf("row %d: %s\n", index, name.c_str());
  return eng::Png::Write(file, image);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--plot")) {
    std::fputs("usage: analytics_tool DATABASE [--plot OUT.png]\n", stderr);
    return 2;
  }
  try {
    eng::AnalyticsRecords records = eng::ReadAnalyticsDatabase(argv[1]);
    if (argc == 4) return Plot(records, argv[3]) ? 0 : 1;
    PrintTables(records);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "analytics_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
