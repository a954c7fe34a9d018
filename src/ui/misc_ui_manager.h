#pragma once
// The counters and labels come with the popups subsystem; until then the instance and an
// empty refresh.

#include "platform/engine.h"

namespace vandrell {

class MiscUIManager : public Component {
 public:
  static inline MiscUIManager* instance = nullptr;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void UpdateAllLabels() {}
};

}  // namespace vandrell
