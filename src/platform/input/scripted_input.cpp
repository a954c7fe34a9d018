#include "platform/input/scripted_input.h"

#include <algorithm>

#include "platform/input/input_system.h"

namespace eng {

ScriptedInput* ScriptedInput::Current() {
  InputSystem* input = InputSystem::Current();
  return input ? dynamic_cast<ScriptedInput*>(&input->backend()) : nullptr;
}

void ScriptedInput::SetKey(KeyCode key, bool held) {
  const auto code = static_cast<size_t>(key);
  if (code < state_.keys.size()) state_.keys[code] = held;
}

void ScriptedInput::SetJoystickAxis(int slot, int axis, float value) {
  if (slot < 0 || slot >= kJoystickSlots || axis < 1 || axis > kJoystickAxes) return;
  state_.joystickAxes[static_cast<size_t>(slot)][static_cast<size_t>(axis - 1)] = value;
}

void ScriptedInput::Poll(DeviceState& state) {
  state = state_;
  // One-frame things: typed text, scroll, and touches that have lifted.
  state_.inputString.clear();
  state_.mouseScrollDelta = Vector2::zero;
  std::erase_if(state_.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : state_.touches) {
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero;
  }
}

}  // namespace eng
