#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/key_code.h"

namespace eng {

enum class AxisType { Keys, JoystickAxis, Mouse };

// One named axis or button as the input-settings file defines it. Several definitions may share
// a name (keyboard and controller); reading the name gives the one with the largest value.
struct AxisDefinition {
  std::string name;
  AxisType type = AxisType::Keys;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
  int axis = 1;        // joystick axis 1..10, or mouse 0 = x, 1 = y, 2 = wheel
  int joystick = 0;    // 0 = any joystick, else the slot number from 1
  float sensitivity = 3;  // keys: units per second towards the target; others: a scale
  float gravity = 3;      // keys: units per second back to 0
  float dead = 0.001f;    // joystick values below this read 0
  bool snap = false;      // keys: jump to 0 when the opposite direction is pressed
  bool invert = false;
};

struct AxisLoadResult {
  std::vector<AxisDefinition> axes;
  std::string error;  // empty on success
};

// The input-settings file: {"axes": [{...}, ...]}; each entry must give every key of its type.
AxisLoadResult LoadAxisDefinitions(const std::string& path);
AxisLoadResult ParseAxisDefinitions(const std::string& jsonText);

// One frame of an axis: the smoothing rule for keys, dead zone and scale for the others.
struct AxisInput {
  float keyDirection = 0;  // keys: -1, 0 or 1 (before invert)
  float analog = 0;        // joystick or mouse value
};
struct AxisValue {
  float value = 0;
  float raw = 0;
};
AxisValue StepAxis(const AxisDefinition& definition, float previousValue, const AxisInput& input, float dt);

}  // namespace eng
