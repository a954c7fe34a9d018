#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// Subscribes the device to push-message topics and remembers each topic's state in the
// preference store ("firebase_messaging_state_" + topic: 1 subscribed, 0 not). Added beside
// CloudServicesManager, which it waits for before talking to the push service.
class PushMessagingManager : public Component {
 public:
  static inline Notification<> OnSubscribeActionComplete;
  static inline Notification<std::string> OnSubscribeActionFailed;
  static inline Notification<> OnUnsubscribeActionComplete;
  static inline Notification<std::string> OnUnsubscribeActionFailed;

  std::string registrationToken;  // the last one received

  static void Subscribe(const std::string& topic);
  static void Unsubscribe(const std::string& topic);
  static bool IsSubscribed(const std::string& topic);
  static std::string TopicKey(const std::string& topic);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void RunTopicTask(const std::string& topic, bool subscribe);
  void OnCloudAvailable();
  Notification<>::Token cloudToken_ = 0;
};

}  // namespace vandrell
