#pragma once
// A line of hints at the ride's bottom-left corner naming the keys, or the pad's buttons while a
// gamepad drives, for the camera, the siren, the pause, the map and the controls. Hidden while
// the touch controls are up.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

class InputManager;

// The hint text for the column the player uses now: the pad's while a gamepad is active, the
// keyboard's otherwise.
std::string RideHintText(const InputManager& input);
// The same into a string the caller keeps.
void RideHintText(const InputManager& input, std::string& text);

// The hints one to a line, and where their box falls on a screen of that size (pixels from the
// top-left).
std::vector<std::string> RideHintLines(const std::string& text);
Rect RideHintsBox(Vector2 screen, const std::vector<std::string>& lines);

class RideHints : public Component {
 public:
  void OnDrawImmediate() override;

 private:
  // The panel is laid out again only when its text or the screen changes.
  void Build(Vector2 screen);
  std::string text_, shownText_;
  Vector2 shownScreen_;
  OverlayBatch batch_;
};

}  // namespace vandrell
