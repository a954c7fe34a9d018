#include "platform/input/key_code.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

namespace eng {

namespace {

struct NamedKey {
  const char* name;
  KeyCode code;
};

// The keys with names of their own; letters, digits, keypad digits, F-keys, mouse and
// joystick buttons are generated below.
constexpr NamedKey kNamed[] = {
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Clear", KeyCode::Clear},
    {"Return", KeyCode::Return}, {"Pause", KeyCode::Pause}, {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space}, {"Exclaim", KeyCode::Exclaim}, {"DoubleQuote", KeyCode::DoubleQuote},
    {"Hash", KeyCode::Hash}, {"Dollar", KeyCode::Dollar}, {"Percent", KeyCode::Percent},
    {"Ampersand", KeyCode::Ampersand}, {"Quote", KeyCode::Quote}, {"LeftParen", KeyCode::LeftParen},
    {"RightParen", KeyCode::RightParen}, {"Asterisk", KeyCode::Asterisk}, {"Plus", KeyCode::Plus},
    {"Comma", KeyCode::Comma}, {"Minus", KeyCode::Minus}, {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash}, {"Colon", KeyCode::Colon}, {"Semicolon", KeyCode::Semicolon},
    {"Less", KeyCode::Less}, {"Equals", KeyCode::Equals}, {"Greater", KeyCode::Greater},
    {"Question", KeyCode::Question}, {"At", KeyCode::At}, {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash}, {"RightBracket", KeyCode::RightBracket}, {"Caret", KeyCode::Caret},
    {"Underscore", KeyCode::Underscore}, {"BackQuote", KeyCode::BackQuote},
    {"LeftCurlyBracket", KeyCode::LeftCurlyBracket}, {"Pipe", KeyCode::Pipe},
    {"RightCurlyBracket", KeyCode::RightCurlyBracket}, {"Tilde", KeyCode::Tilde}, {"Delete", KeyCode::Delete},
    {"KeypadPeriod", KeyCode::KeypadPeriod}, {"KeypadDivide", KeyCode::KeypadDivide},
    {"KeypadMultiply", KeyCode::KeypadMultiply}, {"KeypadMinus", KeyCode::KeypadMinus},
    {"KeypadPlus", KeyCode::KeypadPlus}, {"KeypadEnter", KeyCode::KeypadEnter},
    {"KeypadEquals", KeyCode::KeypadEquals}, {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home}, {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"Numlock", KeyCode::Numlock}, {"CapsLock", KeyCode::CapsLock}, {"ScrollLock", KeyCode::ScrollLock},
    {"RightShift", KeyCode::RightShift}, {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl}, {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt}, {"LeftAlt", KeyCode::LeftAlt}, {"RightCommand", KeyCode::RightCommand},
    {"LeftCommand", KeyCode::LeftCommand}, {"AltGr", KeyCode::AltGr}, {"Help", KeyCode::Help},
    {"Print", KeyCode::Print}, {"SysReq", KeyCode::SysReq}, {"Break", KeyCode::Break}, {"Menu", KeyCode::Menu},
};

// Joins a prefix, a number and an optional suffix ("Joystick", 2, "Button").
std::string Numbered(const char* prefix, int n, const char* suffix = "") {
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), "%s%d%s", prefix, n, suffix);
  return buffer;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

struct Tables {
  std::map<std::string, KeyCode> byName;  // lower-case name
  std::map<int, std::string> byCode;
  void Add(std::string name, KeyCode code) {
    byName.emplace(Lower(name), code);
    byCode.emplace(static_cast<int>(code), std::move(name));
  }
};

const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    for (const NamedKey& k : kNamed) t.Add(k.name, k.code);
    for (char c = 'A'; c <= 'Z'; ++c) t.Add(std::string(1, c), KeyCode(static_cast<int>(KeyCode::A) + (c - 'A')));
    for (int d = 0; d <= 9; ++d) {
      t.Add(Numbered("Alpha", d), KeyCode(static_cast<int>(KeyCode::Alpha0) + d));
      t.Add(Numbered("Keypad", d), KeyCode(static_cast<int>(KeyCode::Keypad0) + d));
    }
    for (int f = 1; f <= 15; ++f) t.Add(Numbered("F", f), KeyCode(static_cast<int>(KeyCode::F1) + f - 1));
    for (int m = 0; m <= 6; ++m) t.Add(Numbered("Mouse", m), KeyCode(static_cast<int>(KeyCode::Mouse0) + m));
    for (int b = 0; b < kJoystickButtonCount; ++b) {
      t.Add(Numbered("JoystickButton", b), JoystickButton(b));
      for (int slot = 0; slot < kJoystickSlots; ++slot) {
        t.Add(Numbered("Joystick", slot + 1, "Button") + std::to_string(b), JoystickButton(b, slot));
      }
    }
    return t;
  }();
  return tables;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& byName = GetTables().byName;
  auto it = byName.find(Lower(name));
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

std::string KeyCodeName(KeyCode code) {
  const auto& byCode = GetTables().byCode;
  auto it = byCode.find(static_cast<int>(code));
  return it == byCode.end() ? std::to_string(static_cast<int>(code)) : it->second;
}

}  // namespace eng
