#include "services/analytics_manager.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

#include "services/cloud_services_manager.h"
#include "services/social_manager.h"
#include "session/text_case.h"
#include "session/text_codec.h"

namespace vandrell {
namespace {

constexpr std::array<std::string_view, 14> kReservedNames = {
    "app_clear_data",        "app_uninstall",           "app_update",         "error",
    "first_open",            "first_visit",             "in_app_purchase",    "notification_dismiss",
    "notification_foreground", "notification_open",     "notification_receive", "os_update",
    "session_start",         "user_engagement",
};

// Sends at once when the platform is up; otherwise the call waits in the start-up queue.
// Sent now once the cloud is up, without wrapping it in a function object; queued until then.
template <typename Send>
void Deferred(Send&& send) {
  if (CloudServicesManager::IsInitialised()) {
    send();
    return;
  }
  CloudServicesManager::IsCloudInitialised(std::function<void()>(std::forward<Send>(send)));
}

AnalyticsService& Platform() { return CurrentAnalyticsService(); }

std::string TypeName(const std::exception& e) { return Log::TypeName(typeid(e)); }

}  // namespace

size_t AnalyticsManager::MaxLength(FormatType type) {
  switch (type) {
    case FormatType::EventName:
    case FormatType::EventParameterName: return 40;
    case FormatType::EventParameterValue: return 100;
    case FormatType::UserPropertyName: return 24;
    case FormatType::UserPropertyValue: return 36;
  }
  return 24;
}

std::string AnalyticsManager::FixFormatting(std::string_view text, FormatType type) {
  // Cleaned in place: one decoded string, no second one grown a character at a time.
  std::u16string cleaned = TextCodec::Utf8ToUtf16(text);
  for (char16_t& c : cleaned) {
    if (c == u' ' || c == u'.' || c == u'(' || c == u')') c = u'_';
    c = TextCase::LowerInvariant(c);
  }
  if (cleaned.size() > MaxLength(type)) cleaned.resize(MaxLength(type));
  return TextCodec::Utf16ToUtf8(cleaned);
}

bool AnalyticsManager::IsReserved(std::string_view name) {
  if (!CloudServicesManager::Instance || !CloudServicesManager::Instance->debugMode) return false;
  for (std::string_view reserved : kReservedNames) {
    if (name == reserved) {
      Log::Error(std::string(name) + " is reserved for internal use and cannot be used as an event name!");
      return true;
    }
  }
  return false;
}

void AnalyticsManager::LogEvent(std::string_view name) {
  std::string event = FixFormatting(name, FormatType::EventName);
  if (event.empty()) return;
  Deferred([event = std::move(event)] {
    if (!IsReserved(event)) Platform().LogEvent(event, {});
  });
}

void AnalyticsManager::LogOneParameter(std::string_view category, std::string_view label, AnalyticsValue value) {
  std::string event = FixFormatting(category, FormatType::EventName);
  std::string parameter = FixFormatting(label, FormatType::EventParameterName);
  if (auto* text = std::get_if<std::string>(&value)) *text = FixFormatting(*text, FormatType::EventParameterValue);
  const auto* text = std::get_if<std::string>(&value);
  if (event.empty() || parameter.empty() || (text && text->empty())) return;
  // Moved along, not copied: the send runs once.
  Deferred([event = std::move(event), parameter = std::move(parameter), value = std::move(value)]() mutable {
    if (IsReserved(event)) return;
    const AnalyticsParameter parameters[] = {{std::move(parameter), std::move(value)}};
    Platform().LogEvent(event, parameters);
  });
}

void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, std::string_view value) {
  LogOneParameter(category, label, std::string(value));
}
void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, int32_t value) {
  LogOneParameter(category, label, int64_t(value));
}
void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, int64_t value) {
  LogOneParameter(category, label, value);
}
void AnalyticsManager::LogEvent(std::string_view category, std::string_view label, float value) {
  LogOneParameter(category, label, double(value));
}

void AnalyticsManager::LogEvent(std::string_view category, std::vector<AnalyticsParameter> parameters) {
  std::string event = FixFormatting(category, FormatType::EventName);
  if (event.empty()) return;
  Deferred([event = std::move(event), parameters = std::move(parameters)] {
    if (!IsReserved(event)) Platform().LogEvent(event, parameters);
  });
}

void AnalyticsManager::LogEvent(std::string_view /*category*/, std::string_view /*value*/) {
  Log::Error("Event logging needs a category, a name within the category and a value!");
}

void AnalyticsManager::LogScreen(std::string_view screenName) {
  std::string screen = FixFormatting(screenName, FormatType::EventName);
  SocialManager::LogEvent("screen_view", screen, "");
  if (screen.empty()) return;
  Deferred([screen] {
    const AnalyticsParameter parameters[] = {{std::string(AnalyticsService::kScreenNameParameter), screen}};
    Platform().LogEvent(AnalyticsService::kScreenViewEvent, parameters);
  });
}

void AnalyticsManager::LogError(std::string_view message) {
  Deferred([text = std::string(message)] { Platform().CrashLog(text); });
}

void AnalyticsManager::LogException(const std::exception& exception) {
  Deferred([type = TypeName(exception), text = std::string(exception.what()), trace = Log::CurrentStackTrace()] {
    Platform().CrashLogException(type, text, trace);
  });
}

void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
  std::string property = FixFormatting(name, FormatType::UserPropertyName);
  std::string text = FixFormatting(value, FormatType::UserPropertyValue);
  if (property.empty() || text.empty()) return;
  Deferred([property, text] {
    if (IsReserved(property)) return;
    Platform().SetUserProperty(property, text);
    Platform().CrashSetCustomKey(property, text);
  });
}

void AnalyticsManager::SetUserId(std::string_view id) {
  Deferred([user = std::string(id)] {
    if (IsReserved(user)) return;
    Platform().SetUserId(user);
    Platform().CrashSetUserId(user);
  });
}

void AnalyticsManager::SetAnalyticsEnabled(bool flag) {
  Deferred([flag] { Platform().SetAnalyticsCollectionEnabled(flag); });
}

void AnalyticsManager::SetCrashReportingEnabled(bool flag) {
  Deferred([flag] { Platform().SetCrashCollectionEnabled(flag); });
}

void AnalyticsManager::Awake() {
  availableToken_ = CloudServicesManager::OnCloudInitialised.Subscribe([this] {
    CloudServicesManager::OnCloudInitialised.Unsubscribe(availableToken_);
    SetUserId(CloudServicesManager::persistantUserId);
    // The build in every start, so a report can be tied to the version that made it.
    LogEvent(AnalyticsService::kAppOpenEvent, {AnalyticsParameter{"app_version", VersionText()}});
  });
}

void AnalyticsManager::OnDestroy() { CloudServicesManager::OnCloudInitialised.Unsubscribe(availableToken_); }

}  // namespace vandrell
