#include "services/push_messaging_manager.h"

#include "services/analytics_manager.h"
#include "services/cloud_services_manager.h"

namespace vandrell {
namespace {

constexpr const char* kMainTopic = "main";
constexpr const char* kRemoteConfigTopic = "REMOTE_CONFIG";

}  // namespace

std::string PushMessagingManager::TopicKey(const std::string& topic) { return "firebase_messaging_state_" + topic; }

bool PushMessagingManager::IsSubscribed(const std::string& topic) { return PlayerPrefs::GetInt(TopicKey(topic), 1) == 1; }

void PushMessagingManager::Awake() {
  cloudToken_ = CloudServicesManager::OnCloudInitialised.Subscribe([this] { OnCloudAvailable(); });
  // The push service calls back on its own thread; the work is done on the main thread, and only
  // while this component is alive.
  Ref<PushMessagingManager> self(this);
  PushService::SetTokenReceivedHandler([self](const std::string& token) {
    MainThreadDispatcher::Post([self, token] {
      if (!self) return;
      self->registrationToken = token;
      Log::Info("Received messaging token!");
    });
  });
  PushService::SetMessageReceivedHandler([](const std::string& sender) {
    MainThreadDispatcher::Post([sender] {
      AnalyticsManager::LogEvent("messaging_message", "error", sender);
      Log::Info("Received message from " + sender);
    });
  });
  if (!PlayerPrefs::HasKey(TopicKey(kMainTopic))) PlayerPrefs::SetInt(TopicKey(kMainTopic), 1);
}

void PushMessagingManager::OnDestroy() {
  CloudServicesManager::OnCloudInitialised.Unsubscribe(cloudToken_);
  PushService::SetTokenReceivedHandler(nullptr);
  PushService::SetMessageReceivedHandler(nullptr);
}

void PushMessagingManager::OnCloudAvailable() {
  CloudServicesManager::OnCloudInitialised.Unsubscribe(cloudToken_);
  Subscribe(kRemoteConfigTopic);
}

void PushMessagingManager::Subscribe(const std::string& topic) { RunTopicTask(topic, true); }
void PushMessagingManager::Unsubscribe(const std::string& topic) { RunTopicTask(topic, false); }

void PushMessagingManager::RunTopicTask(const std::string& topic, bool subscribe) {
  if (!CloudServicesManager::IsCloudInitialised([topic, subscribe] { RunTopicTask(topic, subscribe); })) return;
  auto done = [topic, subscribe](PushTaskOutcome outcome, const std::string& error) {
    // On the push service's thread: everything, the preference write included, goes to the
    // main thread, which owns the preference store.
    MainThreadDispatcher::Post([topic, subscribe, outcome, error] {
      const std::string action = subscribe ? "Subscribe" : "Unsubscribe";
      const auto& failed = subscribe ? OnSubscribeActionFailed : OnUnsubscribeActionFailed;
      switch (outcome) {
        case PushTaskOutcome::Cancelled:
          Log::Error(action + " notifications cancelled!");
          failed.Raise("Cancelled");
          break;
        case PushTaskOutcome::Failed:
          Log::Error(action + " notifications failed! Error: " + error);
          AnalyticsManager::LogError(action + " - " + error);
          failed.Raise("Failed with error: " + error);
          break;
        case PushTaskOutcome::Succeeded:
          PlayerPrefs::SetInt(TopicKey(topic), subscribe ? 1 : 0);
          (subscribe ? OnSubscribeActionComplete : OnUnsubscribeActionComplete).Raise();
          break;
      }
    });
  };
  if (subscribe)
    PushService::SubscribeAsync(topic, done);
  else
    PushService::UnsubscribeAsync(topic, done);
}

}  // namespace vandrell
