#pragma once
// The consent screen comes with the consent subsystem; until then the instance and the calls
// the session makes.

#include "platform/engine.h"

namespace vandrell {

class PersonalisationManager : public Component {
 public:
  static inline PersonalisationManager* instance = nullptr;

  bool isPersonalisationEnabled = false;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void HideAdPersonalisationScreen() {}
};

}  // namespace vandrell
