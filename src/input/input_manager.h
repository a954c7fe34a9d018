#pragma once
// Devices and axes come with the input subsystem; until then the instance and the calls the
// session makes, doing nothing.

#include <string_view>

#include "platform/engine.h"

namespace vandrell {

class InputManager : public Component {
 public:
  static inline InputManager* Instance = nullptr;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  virtual bool IsControllerActive() const { return false; }
  virtual bool GetBackscreenKey() { return false; }
  virtual bool GetTopButton() { return false; }
  // Virtual so session tests can watch the touch axes.
  virtual void SetAxis(std::string_view /*AxisName*/, float /*Value*/) {}
};

}  // namespace vandrell
