#include "desktop/key_bindings.h"

#include <algorithm>
#include <sstream>

#include "desktop/binding_names.h"
#include "desktop/desktop_keys.h"
#include "input/button_map.h"
#include "input/input_manager.h"

namespace vandrell {
namespace {

ButtonMapping* Find(InputManager& input, std::string_view action) {
  for (ButtonMapping& mapping : input.ButtonMap)
    if (mapping.RefName == action) return &mapping;
  return nullptr;
}

std::string Encode(const std::vector<KeyCode>& keys) {
  std::string out;
  for (KeyCode key : keys) {
    if (!out.empty()) out.push_back(',');
    out.append(KeyCodeName(key));
  }
  return out;
}

std::vector<KeyCode> Decode(const std::string& text) {
  std::vector<KeyCode> keys;
  std::stringstream in(text);
  std::string name;
  while (std::getline(in, name, ',')) {
    std::optional<KeyCode> key = KeyCodeFromName(name);
    if (!key) return {};  // a damaged entry is ignored as a whole
    keys.push_back(*key);
  }
  return keys;
}

KeyCode At(const std::vector<KeyCode>& keys, size_t i) { return i < keys.size() ? keys[i] : KeyCode::None; }

const std::vector<KeyCode>& KeyboardKeys(const InputManager& input, std::string_view action) {
  static const std::vector<KeyCode> none;
  for (const ButtonMapping& mapping : input.ButtonMap)
    if (mapping.RefName == action) return mapping.KeyboardKeyName;
  return none;
}

}  // namespace

bool IsReservedKey(KeyCode key) {
  const int code = static_cast<int>(key);
  if (code >= static_cast<int>(KeyCode::Mouse0) || key == KeyCode::None) return true;
  for (KeyCode reserved : {DesktopKeys::kControlsKey, KeyCode::F2, KeyCode::F5, KeyCode::F11, KeyCode::H,
                           KeyCode::LeftControl, KeyCode::RightControl, DesktopKeys::kMapKey})
    if (key == reserved) return true;
  return false;
}

std::string KeyBindings::PrefKey(std::string_view action) { return "desktop_key_" + std::string(action); }

std::vector<std::string> KeyBindings::RemappableActions(const std::vector<ButtonMapping>& shipped) {
  std::vector<std::string> actions;
  for (const ButtonMapping& mapping : shipped)
    if (mapping.KeyboardInputType == InputType::Key && !mapping.KeyboardKeyName.empty())
      actions.push_back(mapping.RefName);
  return actions;
}

RebindResult KeyBindings::Rebind(InputManager& input, std::string_view action, size_t slot, KeyCode key) {
  ButtonMapping* target = Find(input, action);
  if (!target || target->KeyboardInputType != InputType::Key) return {false, N_("That action has no keys to change.")};
  if (IsReservedKey(key)) return {false, Catalogue::Format("{0} is kept for the game and cannot be bound.", {KeyLabel(key)})};
  for (const ButtonMapping& other : input.ButtonMap) {
    if (&other == target) continue;
    const auto& keys = other.KeyboardKeyName;
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
      return {false, Catalogue::Format("{0} is already used by {1}.", {KeyLabel(key), ShownActionLabel(other.RefName)})};
  }
  std::vector<KeyCode>& keys = target->KeyboardKeyName;
  const auto same = std::find(keys.begin(), keys.end(), key);
  if (same != keys.end() && static_cast<size_t>(same - keys.begin()) != slot)
    return {false, Catalogue::Format("{0} is already a key of {1}.", {KeyLabel(key), ShownActionLabel(target->RefName)})};
  if (slot >= keys.size()) {
    keys.push_back(key);
  } else {
    keys[slot] = key;
  }
  PlayerPrefs::SetString(PrefKey(action), Encode(keys));
  SyncDrivingAxes(input);
  return {true, ShownActionLabel(target->RefName) + ": " + KeysLabel(keys)};
}

void KeyBindings::ApplySaved(InputManager& input) {
  for (ButtonMapping& mapping : input.ButtonMap) {
    if (mapping.KeyboardInputType != InputType::Key || !PlayerPrefs::HasKey(PrefKey(mapping.RefName))) continue;
    std::vector<KeyCode> keys = Decode(PlayerPrefs::GetString(PrefKey(mapping.RefName)));
    if (keys.empty()) {
      Log::Warning("Ignoring the unreadable saved keys of " + mapping.RefName);
      continue;
    }
    mapping.KeyboardKeyName = std::move(keys);
  }
  SyncDrivingAxes(input);
}

void KeyBindings::ResetAll(InputManager& input, const std::vector<ButtonMapping>& shipped) {
  for (ButtonMapping& mapping : input.ButtonMap) {
    PlayerPrefs::DeleteKey(PrefKey(mapping.RefName));
    for (const ButtonMapping& original : shipped)
      if (original.RefName == mapping.RefName) mapping.KeyboardKeyName = original.KeyboardKeyName;
  }
  SyncDrivingAxes(input);
}

void KeyBindings::SyncDrivingAxes(const InputManager& input) {
  const auto& up = KeyboardKeys(input, "dpad_up");
  const auto& down = KeyboardKeys(input, "dpad_down");
  const auto& left = KeyboardKeys(input, "dpad_left");
  const auto& right = KeyboardKeys(input, "dpad_right");
  Input::SetAxisKeys("Vertical_Extra", At(down, 0), At(up, 0), At(down, 1), At(up, 1));
  Input::SetAxisKeys("Horizontal_Extra", At(left, 0), At(right, 0), At(left, 1), At(right, 1));
}

}  // namespace vandrell
