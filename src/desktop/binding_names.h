#pragma once
// Names a player reads for the button map's entries, keys and gamepad inputs: the controls
// screen, the remapping rows and the on-screen hints all say the same.

#include <string>
#include <string_view>
#include <vector>

#include "input/button_map.h"
#include "platform/engine.h"

namespace vandrell {

// "Accelerate", "Siren"...; an entry the game does not know by name reads as its own name.
std::string ActionLabel(std::string_view refName);
// ActionLabel in the player's language, for a text built around it.
std::string ShownActionLabel(std::string_view refName);
// "W", "Up Arrow", "Left Shift".
std::string KeyLabel(KeyCode key);
// A gamepad column's inputs: "A", "LB", "Left stick X", "RT"; empty for none.
std::string PadLabel(const ButtonColumnView& column);
// A keyboard column's keys joined: "W / Up Arrow"; empty for none.
std::string KeysLabel(const std::vector<KeyCode>& keys);

}  // namespace vandrell
