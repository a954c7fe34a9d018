#pragma once
// A debug walk through every screen and overlay of the interface: F2 shows the next one, so a
// person (or the screenshot test) can look at each without playing up to it.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

class ScreenCycler : public Component {
 public:
  static constexpr KeyCode kNextKey = KeyCode::F2;

  // How many views the walk has, and their names (used for screenshot files).
  static int stepCount();
  static std::string StepName(int step);
  // Closes everything the previous view opened, then opens this one.
  void ShowStep(int step);
  int currentStep() const { return current_; }

  void Update() override;

 private:
  void CloseOverlays();
  int current_ = -1;
};

}  // namespace vandrell
