#pragma once

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// Which app store this build is distributed through, its display name, and the start-up of the
// store client. The first instance created wins.
class CrossPlatformManager : public Component {
 public:
  enum class AndroidStore : int { GooglePlay = 0, AmazonAppStore = 1, DistributionService = 2, NotSpecified = 3 };
  enum class DistributionStore : int {
    UNKNOWN = 0,
    SANDBOX = 1,
    SAMSUNGGALAXYSTORE = 2,
    QOOAPP = 3,
    ONESTORE = 4,
    APPTUTTI = 5,
    HTC = 6,
    XIAOMI = 7,
    XIAOMISTORE = 8,
    XIAOMISTORECN = 9,
    HUAWEI = 10,
    TPAY = 11,
    UPTODOWN = 12,
    LEGIONREALM = 13,
    SHAREIT = 14,
    JIOGAMESSTORE = 15,
    JIO = 16,
  };

  static inline CrossPlatformManager* instance = nullptr;
  static inline Notification<> OnStoreInitializeFinished;
  static inline Notification<> OnStoreInitializeSuccessful;
  static inline Notification<std::string> OnStoreInitializeFailed;

  AndroidStore targetAndroidStore = AndroidStore::GooglePlay;  // setting
  std::optional<std::string> distributionStoreName;           // from the service's attributes file
  bool hasInitialized = false;

  CrossPlatformManager() = default;
  // The target store is needed at creation, so it comes with the component.
  explicit CrossPlatformManager(AndroidStore target) : targetAndroidStore(target) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static AndroidStore GetActiveStore();
  static DistributionStore GetActiveDistributionStore();
  static std::string GetCleanStoreName(bool useGenericIfUnknown);
  static std::string GetUniversalPackageName();
  // The enumeration's own name ("SHAREIT"); empty for a value outside it.
  static std::string_view DistributionStoreName(DistributionStore store);

 private:
  void OnInitializeSuccess();
  void OnInitializeFailed(const std::string& error);
  void ReadAttributes();
  bool onDistributionService() const { return targetAndroidStore == AndroidStore::DistributionService; }
};

}  // namespace vandrell
