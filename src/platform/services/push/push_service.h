#pragma once

#include <functional>
#include <set>
#include <string>

namespace eng {

enum class PushTaskOutcome { Succeeded, Cancelled, Failed };

// The push-message service: topic subscriptions answered on the service thread, and the
// token-received and message-received callbacks (also on the service thread). The local
// service keeps the subscribed topics in memory and delivers what tests or tools hand it.
class PushService {
 public:
  using TaskDone = std::function<void(PushTaskOutcome outcome, const std::string& error)>;
  static void SubscribeAsync(const std::string& topic, TaskDone done);
  static void UnsubscribeAsync(const std::string& topic, TaskDone done);

  // One handler each; a new one replaces the old, an empty one removes it.
  static void SetTokenReceivedHandler(std::function<void(const std::string& token)> handler);
  static void SetMessageReceivedHandler(std::function<void(const std::string& sender)> handler);

  // Failure switch: the outcome (and error text) of every following task.
  static void SetTaskOutcome(PushTaskOutcome outcome, std::string error = {});
  static std::set<std::string> subscribedTopics();
  // Hand a token or a message to the handlers, from the service thread.
  static void DeliverToken(std::string token);
  static void DeliverMessage(std::string sender);
  static void Reset();
};

}  // namespace eng
