#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "input/input_types.h"

namespace vandrell {

// The six columns, in file order.
enum class ButtonMapColumn { Keyboard, Xbox, Sony, Sony_DS3, Amazon, Default };

struct ButtonColumnView {
  InputType type;
  const std::vector<KeyCode>& keys;
  const std::vector<std::string>& axes;
};
ButtonColumnView ColumnOf(const ButtonMapping& mapping, ButtonMapColumn column);

// The button map file: {"buttons": [{"RefName": ..., "Keyboard": {"type": "Key" | "Axis",
// "keys": [key names], "axes": [engine axis names]}, "Xbox": ..., "Sony": ..., "Sony_DS3": ...,
// "Amazon": ..., "Default": ...}]}. Throws std::runtime_error naming the file and key on a
// missing or unknown key, an unknown key name or input type.
std::vector<ButtonMapping> ParseButtonMap(std::string_view text, std::string source);
std::vector<ButtonMapping> LoadButtonMap(const std::filesystem::path& path);

// data/button_map.json
std::filesystem::path DefaultButtonMapPath();

}  // namespace vandrell
