#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// The one way the game reports to analytics and the crash reporter. Names are cleaned to the
// service's limits; calls made before the cloud platform is available are queued by
// CloudServicesManager and replayed in order.
class AnalyticsManager : public Component {
 public:
  enum class FormatType : int32_t {
    EventName = 0,
    EventParameterName = 1,
    EventParameterValue = 2,
    UserPropertyName = 3,
    UserPropertyValue = 4,
  };

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view category, std::string_view label, std::string_view value);
  static void LogEvent(std::string_view category, std::string_view label, const char* value) {
    LogEvent(category, label, std::string_view(value));
  }
  static void LogEvent(std::string_view category, std::string_view label, const std::string& value) {
    LogEvent(category, label, std::string_view(value));
  }
  static void LogEvent(std::string_view category, std::string_view label, int32_t value);
  static void LogEvent(std::string_view category, std::string_view label, int64_t value);
  static void LogEvent(std::string_view category, std::string_view label, float value);
  static void LogEvent(std::string_view category, std::vector<AnalyticsParameter> parameters);
  // Obsolete: an event needs a category, a name within it and a value.
  static void LogEvent(std::string_view category, std::string_view value);
  static void LogScreen(std::string_view screenName);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& exception);
  static void SetUserProperty(std::string_view name, std::string_view value);
  static void SetUserId(std::string_view id);
  static void SetAnalyticsEnabled(bool flag);
  static void SetCrashReportingEnabled(bool flag);

  static bool IsReserved(std::string_view name);
  static std::string FixFormatting(std::string_view text, FormatType type);
  static size_t MaxLength(FormatType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void LogOneParameter(std::string_view category, std::string_view label, AnalyticsValue value);
  Notification<>::Token availableToken_ = 0;
};

}  // namespace vandrell
