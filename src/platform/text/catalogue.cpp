#include "platform/text/catalogue.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace eng {
namespace {

// A quoted .po string with C escapes, appended to out.
bool ReadQuoted(std::string_view line, std::string& out) {
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i + 1 > line.size() - 1) return false;
    switch (line[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct State {
  std::string language = "en";
  std::optional<PoFile> translations;
  std::unordered_set<std::string> playerTexts;
  std::unordered_set<std::string> reported;
  int generation = 0;
};
State& Current() {
  static State state;
  return state;
}

}  // namespace

std::optional<PoFile> PoFile::Parse(std::string_view text, std::string* error) {
  PoFile po;
  std::string id, str, *target = nullptr;
  bool fuzzy = false, nextFuzzy = false, haveEntry = false;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  auto finish = [&] {
    if (haveEntry && !id.empty()) po.ids_.insert(id);
    if (haveEntry && !id.empty() && !str.empty() && !fuzzy) po.translations_[id] = str;
    id.clear();
    str.clear();
    haveEntry = false;
    target = nullptr;
  };
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    if (line.front() == '#') {
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string_view::npos) nextFuzzy = true;
      continue;
    }
    if (line.rfind("msgctxt", 0) == 0) return fail("message contexts are not used by the game");
    if (line.rfind("msgid_plural", 0) == 0) return fail("plural forms are not used by the game");
    if (line.rfind("msgid ", 0) == 0) {
      finish();
      fuzzy = nextFuzzy;
      nextFuzzy = false;
      haveEntry = true;
      target = &id;
      if (!ReadQuoted(Trim(line.substr(6)), id)) return fail("bad string");
    } else if (line.rfind("msgstr ", 0) == 0) {
      if (!haveEntry || target != &id) return fail("msgstr without msgid");
      target = &str;
      if (!ReadQuoted(Trim(line.substr(7)), str)) return fail("bad string");
    } else if (line.front() == '"') {
      if (!target || !ReadQuoted(line, *target)) return fail("bad continued string");
    } else {
      return fail("unknown line");
    }
  }
  finish();
  return po;
}

std::optional<PoFile> PoFile::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

const std::string* PoFile::Find(std::string_view english) const {
  auto it = translations_.find(std::string(english));
  return it == translations_.end() ? nullptr : &it->second;
}

void Catalogue::SetLanguage(const std::filesystem::path& contentFolder, const std::string& language) {
  State& s = Current();
  s.language = language.empty() ? "en" : language;
  s.translations.reset();
  s.playerTexts.clear();
  s.reported.clear();
  ++s.generation;
  if (s.language == "en") return;
  std::string error;
  const auto folder = contentFolder / "i18n";
  std::optional<PoFile> templ = PoFile::Load(folder / "texts.pot", &error);
  if (!templ) {
    Log::Error("Text template unreadable (i18n/texts.pot, " + error + "); texts stay in English");
    s.language = "en";
    return;
  }
  const auto file = folder / (s.language + ".po");
  if (!std::filesystem::exists(file)) {
    Log::Info("No catalogue for language " + s.language + "; texts stay in English");
    s.language = "en";
    return;
  }
  s.translations = PoFile::Load(file, &error);
  if (!s.translations) {
    Log::Error("No catalogue for language " + s.language + " (" + error + "); texts stay in English");
    s.language = "en";
    return;
  }
  s.playerTexts = templ->ids();
  Log::Info("Texts in language " + s.language);
}

const std::string& Catalogue::language() { return Current().language; }
int Catalogue::generation() { return Current().generation; }

bool Catalogue::rightToLeft() {
  const std::string& l = Current().language;
  return l == "ar" || l == "he" || l == "fa" || l == "ur";
}

std::string_view Catalogue::Translate(std::string_view english) {
  State& s = Current();
  if (!s.translations || english.empty()) return english;
  if (const std::string* translated = s.translations->Find(english)) return *translated;
  const std::string key(english);
  if (s.playerTexts.count(key) && s.reported.insert(key).second)
    Log::Warning("No " + s.language + " translation of \"" + key + "\"; shown in English");
  return english;
}

std::string Catalogue::LocaliseNumbers(std::string_view text) {
  const std::string& language = Current().language;
  // The languages that write 1.234,5: the others we ship write numbers as English does.
  if (language != "de") return std::string(text);
  std::string out;
  out.reserve(text.size());
  auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {  // a markup tag such as [FFFF00] keeps its digits
      const size_t close = text.find(']', i);
      if (close != std::string_view::npos) {
        out.append(text.substr(i, close - i + 1));
        i = close;
        continue;
      }
    }
    if ((c == ',' || c == '.') && i > 0 && digit(i - 1) && digit(i + 1)) {
      out += c == ',' ? '.' : ',';
      continue;
    }
    out += c;
  }
  return out;
}

std::string Catalogue::Show(std::string_view english) { return LocaliseNumbers(Translate(english)); }

namespace {

// The placeholder "{n}" (one or two digits) starting at text[at]: its number, and where it
// ends in *end; -1 when there is none there.
int PlaceholderAt(std::string_view text, size_t at, size_t* end) {
  if (text[at] != '{') return -1;
  size_t i = at + 1;
  int number = 0;
  while (i < text.size() && i - at <= 2 && text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i++] - '0');
  if (i == at + 1 || i >= text.size() || text[i] != '}') return -1;
  *end = i;
  return number;
}

// Each "{n}" with a piece for n is replaced by it; anything else is copied as it stands.
std::string Fill(std::string_view text, const std::vector<std::string>& pieces) {
  std::string out;
  out.reserve(text.size() + 16 * pieces.size());
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = 0;
    const int number = PlaceholderAt(text, i, &end);
    if (number >= 0 && size_t(number) < pieces.size()) {
      out += pieces[size_t(number)];
      i = end;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<int> Sorted(std::vector<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

std::vector<int> Catalogue::Placeholders(std::string_view text) {
  std::vector<int> found;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t end = 0;
    const int number = PlaceholderAt(text, i, &end);
    if (number >= 0) found.push_back(number);
  }
  return found;
}

std::string Catalogue::Format(std::string_view english, const std::vector<std::string>& pieces) {
  std::string_view shown = Translate(english);
  if (shown.data() != english.data() && Sorted(Placeholders(shown)) != Sorted(Placeholders(english))) {
    State& s = Current();
    if (s.reported.insert(std::string(english)).second)
      Log::Warning("The " + s.language + " translation of \"" + std::string(english) +
                   "\" has other placeholders; shown in English");
    shown = english;
  }
  return Fill(shown, pieces);
}

std::string Catalogue::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return "en";
    const size_t end = v.find_first_of("_.@");
    return v.substr(0, end);
  }
  return "en";
}

}  // namespace eng
