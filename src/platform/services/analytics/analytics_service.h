#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// Integers travel as 64-bit, floats as double.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

// Answer of the availability check, named like the cloud platform's own status values.
enum class CloudDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* CloudDependencyStatusName(CloudDependencyStatus status);

enum class CloudLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

// The analytics, crash-reporting and installation-id platform. Calls come from the main
// thread; the two asynchronous answers arrive on a worker thread of the service.
class AnalyticsService {
 public:
  // The service's standard names.
  static constexpr std::string_view kAppOpenEvent = "app_open";
  static constexpr std::string_view kScreenViewEvent = "screen_view";
  static constexpr std::string_view kScreenNameParameter = "screen_name";

  virtual ~AnalyticsService() = default;

  virtual void SetLogLevel(CloudLogLevel level) = 0;
  virtual void CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) = 0;
  virtual void GetInstallationIdAsync(std::function<void(std::string)> done) = 0;

  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;

  // Crash reporter.
  virtual void CrashLog(std::string_view message) = 0;
  virtual void CrashLogException(std::string_view type, std::string_view message, std::string_view stackTrace) = 0;
  virtual void CrashSetCustomKey(std::string_view name, std::string_view value) = 0;
  virtual void CrashSetUserId(std::string_view id) = 0;
  virtual void SetCrashCollectionEnabled(bool enabled) = 0;
};

// The local service: a SQLite database in the data folder, available after a short
// asynchronous start that can be made to fail.
struct LocalAnalyticsOptions {
  std::filesystem::path databaseFile;  // empty: PersistentDataPath() / "analytics.sqlite"
  int startDelayMilliseconds = 20;
  bool failStart = false;  // the availability check answers UnavailableOther
};
std::unique_ptr<AnalyticsService> MakeLocalAnalyticsService(LocalAnalyticsOptions options = {});

// The service the game talks to; the local one with default options until one is set. Main
// thread only. Replacing it waits for the old one's worker threads.
AnalyticsService& CurrentAnalyticsService();
void SetAnalyticsService(std::unique_ptr<AnalyticsService> service);

}  // namespace eng
