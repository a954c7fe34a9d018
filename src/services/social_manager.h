#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// Starts the social platform's SDK, reports app activations to it, and forwards app events.
// The first instance created wins.
class SocialManager : public Component {
 public:
  static inline SocialManager* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Sent only once the SDK is initialised; no value-to-sum.
  static void LogEvent(std::string_view eventName, std::string_view contentId, std::string_view description,
                       std::optional<std::map<std::string, std::string>> additionalParameters = std::nullopt);

 private:
  static void ActivateOrInitialise();
};

}  // namespace vandrell
