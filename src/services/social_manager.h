#pragma once
// The social SDK comes with the push-and-social subsystem; until then its event call does
// nothing.

#include <string_view>

#include "platform/engine.h"

namespace vandrell {

class SocialManager : public Component {
 public:
  static inline SocialManager* instance = nullptr;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  static void LogEvent(std::string_view /*eventName*/, std::string_view /*contentId*/,
                       std::string_view /*description*/) {}
};

}  // namespace vandrell
