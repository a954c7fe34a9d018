#pragma once
// The map-select screen comes with the collectables subsystem; until then the instance, the
// unlock flag and an empty refresh.

#include "platform/engine.h"

namespace vandrell {

class MapSelectionManager : public Component {
 public:
  static inline MapSelectionManager* instance = nullptr;

  bool isMap1Unlocked = false;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  virtual void UpdateMapSelection() {}
};

}  // namespace vandrell
