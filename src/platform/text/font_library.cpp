/*
 * Builds the regular and bold fallback chains from a JSON list and picks a face for each
 * character. The constructor looks every named file up in the search folders, loads it and appends
 * it to its chain, so list order becomes fallback order. Shared keeps one finished library per
 * folder, and callers only get const access to it.
 */
#include "platform/text/font_library.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

#include "platform/core/log.h"

namespace eng {
namespace {

// Items are hexadecimal, a single code point or an inclusive pair: "0600-06FF" gives {0x600,
// 0x6FF} and "20AC" gives {0x20AC, 0x20AC}. Text without a number makes std::stoul throw, which
// the constructor catches.
std::vector<std::pair<uint32_t, uint32_t>> Ranges(const nlohmann::json& list) {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  for (const auto& item : list) {
    const std::string text = item.get<std::string>();
    const size_t dash = text.find('-');
    const uint32_t first = std::stoul(text.substr(0, dash), nullptr, 16);
    const uint32_t last = dash == std::string::npos ? first : std::stoul(text.substr(dash + 1), nullptr, 16);
    ranges.emplace_back(first, last);
  }
  return ranges;
}

}  // namespace

const FontFace* FontChain::FaceFor(uint32_t cp) const {
  // Claims go first so that a later face can beat an earlier one in its own script, but only for
  // glyphs it really has.
  for (const Entry& e : entries_) {
    for (auto [first, last] : e.claimed) {
      if (cp >= first && cp <= last && e.face->HasGlyph(cp)) return e.face.get();
    }
  }
  for (const Entry& e : entries_) {
    if (e.face->HasGlyph(cp)) return e.face.get();
  }
  return primary();
}

FontLibrary::FontLibrary(const std::filesystem::path& dataFolder) {
  const std::filesystem::path listFile = dataFolder / "fonts" / "fonts.json";
  nlohmann::json list;
  // A missing file ends up in the handler too, because parsing an unopened stream throws.
  try {
    std::ifstream in(listFile);
    list = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    Log::Error("Font list unreadable (" + listFile.string() + "): " + e.what() + "; using DejaVu Sans only");
    list = {{"faces", {{{"regular", "DejaVuSans.ttf"}, {"bold", "DejaVuSans-Bold.ttf"}}}}};
  }
  std::vector<std::filesystem::path> folders{dataFolder / "fonts"};
  for (const auto& folder : list.value("search", nlohmann::json::array())) folders.emplace_back(folder.get<std::string>());
  auto find = [&](const std::string& name) {
    for (const auto& folder : folders) {
      if (std::filesystem::is_regular_file(folder / name)) return folder / name;
    }
    return std::filesystem::path();
  };
  for (const auto& f : list.value("faces", nlohmann::json::array())) {
    for (auto [key, chain] : {std::pair{"regular", &regular_}, std::pair{"bold", &bold_}}) {
      if (!f.contains(key)) continue;
      const std::string name = f[key].get<std::string>();
      const std::filesystem::path file = find(name);
      if (file.empty()) {
        Log::Warning("Font " + name + " not found; its scripts fall back to the other faces");
        continue;
      }
      FontChain::Entry entry;
      entry.face = FontFace::Load(file, f.value("index", 0));
      if (!entry.face) continue;
      // Ranges throws before the assignment, so a face with a bad range still joins the chain,
      // just without claims.
      try {
        entry.claimed = Ranges(f.value("claims", nlohmann::json::array()));
      } catch (const std::exception&) {
        Log::Error("Font list: bad code point range for " + name);
      }
      chain->Add(std::move(entry));
    }
  }
}

std::shared_ptr<const FontLibrary> FontLibrary::Shared(const std::filesystem::path& dataFolder) {
  static std::map<std::filesystem::path, std::shared_ptr<const FontLibrary>> libraries;
  // The canonical path lets different spellings of one folder share an entry.
  auto& library = libraries[std::filesystem::weakly_canonical(dataFolder)];
  if (!library) library = std::make_shared<const FontLibrary>(dataFolder);
  return library;
}

const FontChain& FontLibrary::chain(FontStyle style) const {
  return style == FontStyle::Bold && bold_.primary() ? bold_ : regular_;
}

}  // namespace eng
