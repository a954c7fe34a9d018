#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <unordered_set>

namespace eng {

// The translations of the player's texts, in gettext's .po form: the English text is the key
// (msgid), so layouts and code keep their English and the look-up happens where text reaches
// the screen. A translator's tools read and check these files (msgfmt --check), which is why
// they are .po and not our own JSON.
class PoFile {
 public:
  // Entries with an empty or fuzzy translation have no translation (they fall back to
  // English). Returns null and says why in error when the file cannot be read or is malformed.
  static std::optional<PoFile> Parse(std::string_view text, std::string* error);
  static std::optional<PoFile> Load(const std::filesystem::path& file, std::string* error);
  const std::string* Find(std::string_view english) const;
  const std::unordered_map<std::string, std::string>& translations() const { return translations_; }
  const std::unordered_set<std::string>& ids() const { return ids_; }  // every msgid, translated or not

 private:
  std::unordered_map<std::string, std::string> translations_;
  std::unordered_set<std::string> ids_;
};

// The language the player's texts are shown in, for the whole process (main thread). The
// template (i18n/texts.pot) lists every text that is the player's; anything else (numbers,
// names, texts built at run time) is shown as it is. A text of the template that the language
// lacks is shown in English and reported once in the log.
class Catalogue {
 public:
  // "en" (or any language without a catalogue file) shows the English texts.
  static void SetLanguage(const std::filesystem::path& contentFolder, const std::string& language);
  static const std::string& language();
  // The language's script runs right to left: the UI is shown mirrored.
  static bool rightToLeft();
  static std::string_view Translate(std::string_view english);
  // Changes with every language switch, so laid-out texts know to look again.
  static int generation();
  // The language of the system locale (LC_ALL, LC_MESSAGES, LANG), "en" when none is set.
  static std::string SystemLanguage();
  // Numbers in a shown text written the language's way ("10,000" and "12.5" are "10.000"
  // and "12,5" in German); markup tags are left alone.
  static std::string LocaliseNumbers(std::string_view text);
  // Translate, then LocaliseNumbers: what a label or overlay shows for an English text.
  static std::string Show(std::string_view english);
  // A text built at run time: the English template ("BIKE {0} / {1}") is looked up, then its
  // placeholders are filled with pieces (as the English would write them; the label writes
  // their numbers the language's way when it shows them, as for every text). A translation
  // whose placeholders are not the template's is not used: the English is shown and reported
  // once. In English the result is the template filled, byte for byte.
  static std::string Format(std::string_view english, const std::vector<std::string>& pieces);
  // The placeholder numbers a template uses, in order of appearance ("{1} {0}" gives 1, 0).
  static std::vector<int> Placeholders(std::string_view text);
};

// Marks an English literal in code as a player text, for scripts/extract_texts.py; it does
// nothing else (the look-up happens where the text is shown). A template for Catalogue::Format
// kept apart from the call is marked the same way.
constexpr const char* N_(const char* english) { return english; }

}  // namespace eng
