#include <algorithm>

#include "input/input_manager.h"

// The values the bike, the camera and the menus read: virtual axes, named buttons, driving
// values and menu events.
namespace vandrell {
namespace {

bool NearZero(float value) { return Mathf::Approximately(value, 0); }

// L and R together add their common value; otherwise the pressed side.
float DpadTerm(float left, float right) {
  if (left == right) return left;
  if (left > 0) return -left;
  if (right > 0) return right;
  return 0;
}

}  // namespace

void InputManager::SetAxis(std::string_view AxisName, float Value) {
  for (InputData& axis : InputExtra) {
    if (axis.InputName == AxisName) {
      axis.Value = Value;
      return;
    }
  }
  InputExtra.push_back({std::string(AxisName), Value});
}

float InputManager::GetExtraAxisVal(std::string_view AxisName) const {
  for (const InputData& axis : InputExtra)
    if (axis.InputName == AxisName) return axis.Value;
  return 0;
}

float InputManager::GetAxis(std::string_view AxisName) const {
  return Mathf::Clamp(Input::GetAxis(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

float InputManager::GetAxisRaw(std::string_view AxisName) const {
  return Mathf::Clamp(Input::GetAxisRaw(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

float InputManager::GetControllerInputValue(std::string_view ButtonName) {
  auto cached = ControllerInputCache.find(ButtonName);
  if (cached != ControllerInputCache.end() && cached->second.fresh) return cached->second.value;
  std::optional<float> largest;
  auto consider = [&largest](float value) { largest = largest ? std::max(*largest, value) : value; };
  if (const ButtonMapping* mapping = FindMapping(ButtonName)) {
    const ButtonColumnView column = ColumnOf(*mapping, ColumnInUse());
    if (column.type == InputType::Key) {
      for (KeyCode key : column.keys) consider(Input::GetKey(key) ? 1.0f : 0.0f);
    } else {
      for (const std::string& axis : column.axes) consider(GetAxis(axis));
    }
  }
  const float value = largest.value_or(0.0f);
  if (cached == ControllerInputCache.end()) cached = ControllerInputCache.emplace(std::string(ButtonName), CachedInput{}).first;
  cached->second = {value, true};
  return value;
}

float InputManager::GetAcceleration(MovementType Type) {
  float forward = 0, backward = 0, touch = 0;
  if (Type == MovementType::Rotation) {
    touch = GetAxis("Vertical_Extra");
  } else {
    forward = Mathf::Clamp01(std::max({GetControllerInputValue("right_trigger"), GetControllerInputValue("btn_bottom"),
                                       GetControllerInputValue("dpad_up")}));
    backward = Mathf::Clamp01(std::max({GetControllerInputValue("left_trigger"), GetControllerInputValue("btn_left"),
                                        GetControllerInputValue("dpad_down")}));
    touch = Type == MovementType::Both
                ? Mathf::Clamp(GetAxis("Vertical_TouchInput") + GetAxis("Vertical_Extra"), -1.0f, 1.0f)
                : GetAxis("Vertical_TouchInput");
  }
  return NearZero(touch) ? forward - backward : touch;
}

float InputManager::GetHorizontalTurn(MovementType Type) {
  float controller = 0, touch = 0;
  if (Type == MovementType::Rotation) {
    touch = GetAxis("Horizontal_Extra");
  } else {
    controller = GetControllerInputValue("left_analog_horizontal") +
                 DpadTerm(GetControllerInputValue("dpad_left"), GetControllerInputValue("dpad_right"));
    touch = Type == MovementType::Both
                ? Mathf::Clamp(GetAxis("Horizontal_TouchInput") + GetAxis("Horizontal_Extra"), -1.0f, 1.0f)
                : GetAxis("Horizontal_TouchInput");
  }
  return NearZero(touch) ? controller : touch;
}

float InputManager::GetWheelie() {
  const float lean = GetAxis("Lean_TouchInput");
  return NearZero(lean) ? GetControllerInputValue("left_analog_vertical") : lean;
}

bool InputManager::Edge(std::string_view button, bool& last) {
  const bool pressed = GetControllerInputValue(button) > 0;
  if (pressed == last) return false;
  last = pressed;
  return pressed;
}

bool InputManager::GetMenuConfirm() {
  if (GetControllerInputValue("btn_start") > 0 || GetControllerInputValue("btn_bottom") > 0) {
    if (LastMenuConfirm) return false;
    LastMenuConfirm = true;
    return true;
  }
  // Line feed has no named key: Return raises it.
  const bool held = Input::GetKey(KeyCode::LineFeed);
  if (held == LastMenuConfirm) return false;
  LastMenuConfirm = held;
  return held;
}

float InputManager::GetMenuSideways() {
  const float up = GetControllerInputValue("dpad_up"), down = GetControllerInputValue("dpad_down");
  const float v = GetControllerInputValue("left_analog_vertical");
  if (up > 0 || down > 0 || !NearZero(v)) return 0;
  const float side = DpadTerm(GetControllerInputValue("dpad_left"), GetControllerInputValue("dpad_right"));
  if (side != 0) return side > 0 ? 1.0f : -1.0f;
  const float h = GetControllerInputValue("left_analog_horizontal");
  return NearZero(h) ? 0.0f : (h > 0 ? 1.0f : -1.0f);
}

float InputManager::GetMenuNavigation() {
  const float h = GetControllerInputValue("left_analog_horizontal");
  const float v = GetControllerInputValue("left_analog_vertical");
  const float up = GetControllerInputValue("dpad_up");
  const float down = GetControllerInputValue("dpad_down");
  float nav = DpadTerm(GetControllerInputValue("dpad_left"), GetControllerInputValue("dpad_right"));
  if (up == down) {
    nav += up;
  } else if (up > 0) {
    nav -= up;
  } else if (down > 0) {
    nav += down;
  }
  float value = nav;
  if (!NearZero(v)) {
    value = v + nav;
  } else if (!NearZero(h)) {
    value = h + nav;
  }
  value = Mathf::Clamp(value, -1.0f, 1.0f);
  if (value == LastMenuNavigation) return 0;
  LastMenuNavigation = value;
  return value;
}

}  // namespace vandrell
