#pragma once

#include <string>
#include <vector>

#include "platform/input/device_state.h"

namespace eng {

// Input for tests and scripted rides: whatever was set stays until changed, and each frame
// reads it. Touches are given with their phases; Ended and Canceled ones last one frame.
class ScriptedInput final : public InputBackend {
 public:
  // The running engine's scripted input, or null when the engine reads real devices.
  static ScriptedInput* Current();

  void SetKey(KeyCode key, bool held);
  void ReleaseAllKeys() { state_.keys.reset(); }
  void SetJoystickNames(std::vector<std::string> names) { state_.joystickNames = std::move(names); }
  // axis 1..10, slot from 0
  void SetJoystickAxis(int slot, int axis, float value);
  void SetTouches(std::vector<Touch> touches) { state_.touches = std::move(touches); }
  void SetMousePosition(Vector2 pixels) { state_.mousePosition = pixels; }
  void SetMouseScroll(Vector2 notches) { state_.mouseScrollDelta = notches; }
  void SetAcceleration(Vector3 g) { state_.acceleration = g; }
  void TypeText(std::string text) { state_.inputString += text; }

  struct Rumble {
    int slot = -1;
    float low = 0, high = 0, seconds = 0;
  };
  const Rumble& lastRumble() const { return lastRumble_; }
  bool textInputOn() const { return textInput_; }

  void Poll(DeviceState& state) override;
  void SetRumble(int slot, float low, float high, float seconds) override { lastRumble_ = {slot, low, high, seconds}; }
  void SetTextInput(bool on) override { textInput_ = on; }

 private:
  DeviceState state_;
  Rumble lastRumble_;
  bool textInput_ = false;
};

}  // namespace eng
