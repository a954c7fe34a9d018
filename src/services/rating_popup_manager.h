#pragma once
// The rating prompt comes with the rating subsystem; until then the instance and an empty
// more-games link.

#include "platform/engine.h"

namespace vandrell {

class RatingPopupManager : public Component {
 public:
  static inline RatingPopupManager* instance = nullptr;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  void OpenMoreGamesLink() {}
};

}  // namespace vandrell
