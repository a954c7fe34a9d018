#pragma once
// The on-screen joystick comes with the touch controls; until then the instance and an empty
// reset.

#include "platform/engine.h"

namespace vandrell {

class TouchJoystick : public Component {
 public:
  static inline TouchJoystick* Instance = nullptr;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void ResetPosition() {}
};

}  // namespace vandrell
