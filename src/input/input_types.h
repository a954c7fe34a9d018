#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

// Controller family: picks the button map's column. Stored as integers in the button map.
enum class ButtonMapType : int32_t { Xbox = 0, Sony = 1, Amazon = 2, Keyboard = 3, Default = 4 };

// How a named button is read: held keys (1 each) or engine axes.
enum class InputType : int32_t { Key = 0, Axis = 1 };

// Which sources a driving value mixes.
enum class MovementType : int32_t { Rotation = 0, Movement = 1, Both = 2 };

// One virtual axis, written by touch controls and tilt.
struct InputData {
  std::string InputName;
  float Value = 0;
};

// One joystick slot as the engine reports it.
struct ControllerData {
  ButtonMapType Type = ButtonMapType::Default;
  std::string RefName;  // lower-cased device name; empty for a disconnected slot
  bool IsTriggersFlipped = false;
  bool IsDS3 = false;  // PlayStation 3 pad, or one behind the MotioninJoy driver
};

// One named button with a column per controller family.
struct ButtonMapping {
  std::string RefName;
  InputType KeyboardInputType = InputType::Key;
  std::vector<KeyCode> KeyboardKeyName;
  std::vector<std::string> KeyboardAxisName;
  InputType XboxInputType = InputType::Key;
  std::vector<KeyCode> XboxKeyName;
  std::vector<std::string> XboxAxisName;
  InputType SonyInputType = InputType::Key;
  std::vector<KeyCode> SonyKeyName;
  std::vector<std::string> SonyAxisName;
  InputType Sony_DS3InputType = InputType::Key;
  std::vector<KeyCode> Sony_DS3KeyName;
  std::vector<std::string> Sony_DS3AxisName;
  InputType AmazonInputType = InputType::Key;
  std::vector<KeyCode> AmazonKeyName;
  std::vector<std::string> AmazonAxisName;
  InputType DefaultInputType = InputType::Key;
  std::vector<KeyCode> DefaultKeyName;
  std::vector<std::string> DefaultAxisName;
};

}  // namespace vandrell
