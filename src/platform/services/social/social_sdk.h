#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct SocialAppEvent {
  std::string name;
  std::optional<float> valueToSum;
  std::map<std::string, std::string> parameters;
};

// The social platform's SDK: initialised asynchronously (the completion runs on the service
// thread), then app activations and app events. The local SDK keeps what it was sent.
class SocialSdk {
 public:
  static bool IsInitialized();
  static void Init(std::function<void()> onInitComplete);
  static void ActivateApp();
  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                          std::map<std::string, std::string> parameters);

  // Failure switch: initialisation completes without the SDK becoming initialised.
  static void SetInitFails(bool fails);
  static int activations();
  static std::vector<SocialAppEvent> sentEvents();
  static void Reset();
};

}  // namespace eng
