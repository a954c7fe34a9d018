#pragma once
// House adverts come with the house-ads subsystem; until then the static calls the session
// makes, doing nothing.

#include "platform/engine.h"

namespace vandrell {

class IAS_Manager : public Component {
 public:
  static inline IAS_Manager* instance = nullptr;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  static void RefreshBanners(int /*jsonFileId*/, int /*slot*/, bool /*forceChangeActive*/,
                             const void* /*customData*/) {}
};

}  // namespace vandrell
