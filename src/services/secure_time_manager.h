#pragma once
// The trusted clock comes with the store-and-time subsystem; until then the instance and the
// device's clock.

#include <chrono>
#include <cstdint>

#include "platform/engine.h"

namespace vandrell {

class SecureTimeManager : public Component {
 public:
  static inline SecureTimeManager* instance = nullptr;

  int64_t currentTimestamp = 0;  // seconds since 1970 UTC

  void Awake() override {
    if (!instance) instance = this;
    currentTimestamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace vandrell
