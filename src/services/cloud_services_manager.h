#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// Starts the cloud platform, keeps the persistent user id, and replays the analytics calls made
// before the platform was available, one frame after it reports itself so. The first instance
// created wins.
class CloudServicesManager : public Component {
 public:
  static inline CloudServicesManager* Instance = nullptr;

  bool debugMode = false;
  std::string androidPackageName;
  std::string iosPackageName;
  std::string iosAppStoreId;
  std::string uniqueGameIdentifier = "unique_game_id";
  std::string dynamicLinkBase;
  std::string databaseURL;
  std::string databaseP12FileName;
  std::string databaseServiceAccountEmail;
  std::string databaseP12Password;
  std::string serverKey;
  static inline std::string persistantUserId;
  bool isFirstSession = false;
  int64_t epochStart = 0;  // 1970-01-01 00:00:00 UTC, in seconds since itself

  static inline Notification<> OnCloudInitialised;
  static inline Notification<> OnCloudInitialisationDone;

  static bool IsInitialised();
  static void AddToInitialiseQueue(std::function<void()> action);
  // True when the platform is available; otherwise queues the action (dropped without an
  // instance) and the caller returns.
  static bool IsCloudInitialised(const std::function<void()>& action);
  std::string GetPathFriendlyIdentifier() const;
  static int64_t GetTimestamp();  // whole seconds since 1970 UTC

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Written by the platform's thread, read by the main thread.
  struct SharedState {
    std::atomic<bool> isInitialised{false};
  };

  static std::deque<std::function<void()>>& functionQueue();
  void OnPlatformAvailable();
  Routine RunQueuedCalls();

  std::shared_ptr<SharedState> state_ = std::make_shared<SharedState>();
  Notification<>::Token availableToken_ = 0;
};

}  // namespace vandrell
