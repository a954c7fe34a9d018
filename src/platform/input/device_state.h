#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/input/touch.h"
#include "platform/math/vector3.h"

namespace eng {

inline constexpr int kJoystickAxes = 10;

// Everything the input devices report for one frame, written by a backend each frame.
struct DeviceState {
  std::bitset<static_cast<size_t>(KeyCode::LastCode) + 1> keys;  // held, by key code
  // Slot order; an empty name is a disconnected slot.
  std::vector<std::string> joystickNames;
  // Per slot, axes 1..10 stored at [0..9]; see sdl_input.h for what each axis is.
  std::array<std::array<float, kJoystickAxes>, kJoystickSlots> joystickAxes{};
  std::vector<Touch> touches;        // this frame's, phases already worked out
  Vector2 mousePosition;             // pixels, origin bottom-left
  Vector2 mouseDelta;                // pixels this frame
  Vector2 mouseScrollDelta;          // wheel notches this frame, y up
  Vector3 acceleration{0, 0, -1};    // units of gravity; lying flat, screen up
  std::string inputString;           // text typed this frame (UTF-8)
};

// A source of device state: the SDL devices or a test script.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll(DeviceState& state) = 0;
  // Motor strengths 0..1 for a number of seconds; controllers without motors ignore it.
  virtual void SetRumble(int slot, float lowFrequency, float highFrequency, float seconds) = 0;
  virtual void SetTextInput(bool on) = 0;
};

}  // namespace eng
