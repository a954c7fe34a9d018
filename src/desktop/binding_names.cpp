#include "desktop/binding_names.h"

#include <array>
#include <cctype>
#include <utility>

namespace vandrell {
namespace {

// Entries that do the same in the ride share a name, and the controls screen one line.
constexpr std::pair<std::string_view, std::string_view> kActions[] = {
    {"right_trigger", N_("Accelerate")},
    {"btn_bottom", N_("Accelerate")},
    {"dpad_up", N_("Accelerate")},
    {"left_trigger", N_("Brake / reverse")},
    {"btn_left", N_("Brake / reverse")},
    {"dpad_down", N_("Brake / reverse")},
    {"left_analog_horizontal", N_("Steer")},
    {"dpad_left", N_("Steer left")},
    {"dpad_right", N_("Steer right")},
    {"left_analog_vertical", N_("Lean / wheelie")},
    {"left_bumper", N_("Handbrake")},
    {"right_bumper", N_("Nitro")},
    {"btn_start", N_("Confirm")},
    {"btn_select", N_("Back / pause")},
    {"btn_top", N_("Change camera")},
    {"btn_right", N_("Menu button")},
    {"right_analog_horizontal", N_("Camera")},
    {"right_analog_vertical", N_("Camera")},
    {"siren_toggle", N_("Siren")},
    {"flip_vehicle", N_("Flip the bike")},
};

// The gamepad layout the desktop reports, in button order.
constexpr std::array<std::string_view, 15> kPadButtons = {
    "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "L3", "R3", "Guide", "D-pad up", "D-pad down", "D-pad left",
    "D-pad right"};

constexpr std::pair<std::string_view, std::string_view> kPadAxes[] = {
    {"Joy_Axis_1", "Left stick X"},  {"Joy_Axis_2", "Left stick Y"}, {"Joy_Axis_3", "Right stick X"},
    {"Joy_Axis_4", "Right stick Y"}, {"Left_Trigger", "LT"},         {"Right_Trigger", "RT"},
};

// "UpArrow" -> "Up Arrow", "Alpha1" -> "1".
std::string Spaced(const std::string& name) {
  if (name.rfind("Alpha", 0) == 0 && name.size() == 6) return name.substr(5);
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const bool upper = std::isupper(static_cast<unsigned char>(name[i])) != 0;
    if (i > 0 && upper && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
    out += name[i];
  }
  return out;
}

void Join(std::string& out, std::string_view part) {
  if (part.empty()) return;
  if (!out.empty()) out += " / ";
  out += part;
}

}  // namespace

std::string ActionLabel(std::string_view refName) {
  for (const auto& [name, label] : kActions)
    if (name == refName) return std::string(label);
  std::string fallback(refName);
  for (char& c : fallback)
    if (c == '_') c = ' ';
  if (!fallback.empty()) fallback[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(fallback[0])));
  return fallback;
}

std::string ShownActionLabel(std::string_view refName) {
  return std::string(Catalogue::Translate(ActionLabel(refName)));
}

std::string KeyLabel(KeyCode key) {
  const int code = static_cast<int>(key);
  const int first = static_cast<int>(KeyCode::JoystickButton0);
  if (code >= first && code < first + static_cast<int>(kPadButtons.size()))
    return std::string(kPadButtons[static_cast<size_t>(code - first)]);
  return Spaced(KeyCodeName(key));
}

std::string KeysLabel(const std::vector<KeyCode>& keys) {
  std::string out;
  for (KeyCode key : keys) Join(out, KeyLabel(key));
  return out;
}

std::string PadLabel(const ButtonColumnView& column) {
  if (column.type == InputType::Key) return KeysLabel(column.keys);
  std::string out;
  for (const std::string& axis : column.axes) {
    std::string label = axis;
    for (const auto& [name, shown] : kPadAxes)
      if (name == axis) label = std::string(shown);
    Join(out, label);
  }
  return out;
}

}  // namespace vandrell
