#include "services/jar_loader.h"

#include <cmath>

namespace vandrell {
namespace {

// The fallback for the memory queries: the engine keeps no memory figures of its own.
constexpr int64_t kUnknownMemory = -1;

void LogMissing(const char* operation) {
  if (JarLoader::LoggingEnabled) Log::Info(std::string("JarLoader: ") + operation + " unavailable, using the fallback");
}

// Each operation names what it needs; true when all of it is there.
bool Has(const char* operation, bool present) {
  if (!present) LogMissing(operation);
  return present;
}

int ScreenDpiRounded() { return Mathf::RoundToInt(Screen::dpi()); }

Rect EngineSafeArea() { return Screen::safeArea(); }

int64_t MemoryFigure(const char* operation, int64_t (NativeSystemInfo::*query)()) {
  JarLoader::GetInstance();
  if (!Has(operation, JarLoader::SystemInfoClass)) return kUnknownMemory;
  return (JarLoader::SystemInfoClass->*query)();
}

}  // namespace

void JarLoader::Awake() {
  if (bridge_ && bridge_ != this) {
    CurrentScene().Destroy(this);
    return;
  }
  bridge_ = this;
  ScriptReady = true;
}

void JarLoader::OnDestroy() {
  if (bridge_ != this) return;
  bridge_ = nullptr;
  ScriptReady = false;
}

void JarLoader::GetInstance() {
  if (ScriptInitialised) return;
  if (!bridge_ && Engine::CurrentOrNull()) {
    CurrentScene().CreateObject("JarLoaderObj").AddComponent<JarLoader>();
    ScriptReady = true;
  }
  const bool anyMissing = !ActivityContext || !AppInfoClass || !LocalNotificationsClass || !SystemInfoClass ||
                          !ToastsClass || !VibrationClass;
  HelperLibrary& library = CurrentHelperLibrary();
  if (anyMissing && library.AttachCurrentThread()) {
    Activity = library.currentActivity();
    ActivityContext = Activity ? library.ApplicationContext(*Activity) : nullptr;
    AppInfoClass = library.appInfo();
    LocalNotificationsClass = library.localNotifications();
    SystemInfoClass = library.systemInfo();
    ToastsClass = library.toasts();
    VibrationClass = library.vibration();
  }
  // Set even after a failure: a failed set-up is not retried in this run.
  ScriptInitialised = true;
}

void JarLoader::Reset() {
  ScriptInitialised = false;
  Activity = nullptr;
  ActivityContext = nullptr;
  AppInfoClass = nullptr;
  LocalNotificationsClass = nullptr;
  SystemInfoClass = nullptr;
  ToastsClass = nullptr;
  VibrationClass = nullptr;
}

void JarLoader::DisplayToastMessage(const std::string& text) {
  GetInstance();
  if (!Has("DisplayToastMessage", ToastsClass && ActivityContext)) return;
  ToastsClass->Show(*ActivityContext, text, 5);
}

void JarLoader::CancelToastMessage() {
  GetInstance();
  if (Has("CancelToastMessage", ToastsClass)) ToastsClass->Hide();
}

void JarLoader::DoHapticFeedback(int type) {
  GetInstance();
  if (!Has("DoHapticFeedback", VibrationClass && ActivityContext && Activity)) return;
  VibrationClass->DoHapticFeedback(*Activity, *ActivityContext, type);
}

void JarLoader::DoVibration(float milliseconds, float strength) {
  GetInstance();
  if (!Has("DoVibration", VibrationClass && ActivityContext)) return;
  const auto duration = static_cast<int64_t>(std::trunc(milliseconds));
  const int amplitude = Mathf::Clamp(Mathf::RoundToInt(strength * 255.0f), 1, 255);
  VibrationClass->DoVibrate(*ActivityContext, duration, amplitude);
}

void JarLoader::StopVibration() {
  GetInstance();
  Log::Info("Stopping vibration..");
  if (Has("StopVibration", VibrationClass && ActivityContext)) VibrationClass->StopVibrate();
}

int64_t JarLoader::GetAppInstallTimestamp() {
  GetInstance();
  if (!Has("GetAppInstallTimestamp", AppInfoClass && ActivityContext)) return -1;
  return AppInfoClass->GetInstallTimestamp(*ActivityContext);
}

std::string JarLoader::GetSelfPackageName() {
  GetInstance();
  if (!Has("GetSelfPackageName", AppInfoClass && ActivityContext)) return "Unknown";
  return AppInfoClass->GetSelfPackageName(*ActivityContext);
}

std::string JarLoader::GetPackageList(const std::string& searchString) {
  GetInstance();
  if (!Has("GetPackageList", AppInfoClass && ActivityContext)) return "";
  return AppInfoClass->GetPackageList(*ActivityContext, searchString);
}

int64_t JarLoader::GetMillisecondsSinceBoot() {
  GetInstance();
  if (!Has("GetMillisecondsSinceBoot", SystemInfoClass && ActivityContext)) return -1;
  return SystemInfoClass->GetMillisecondsSinceBoot();
}

bool JarLoader::DeviceHasNotch() {
  GetInstance();
  if (Has("DeviceHasNotch", SystemInfoClass && Activity && ActivityContext) &&
      SystemInfoClass->HasNotchCutout(*Activity, *ActivityContext))
    return true;
  const Rect safe = EngineSafeArea();
  return safe.xMin() > 0 || safe.yMin() > 0 || safe.xMax() < static_cast<float>(Screen::width()) ||
         safe.yMax() < static_cast<float>(Screen::height());
}

Rect JarLoader::GetScreenSafeArea(bool alsoAvoidNavigationArea) {
  GetInstance();
  if (!Has("GetScreenSafeArea", SystemInfoClass && Activity && ActivityContext)) return EngineSafeArea();
  const std::optional<std::vector<int>> zone =
      SystemInfoClass->GetSafeZone(*Activity, *ActivityContext, alsoAvoidNavigationArea);
  if (!zone || zone->size() != 4) return EngineSafeArea();
  const std::vector<int>& z = *zone;
  if (z[0] == 0 && z[1] == 0 && z[2] == 0 && z[3] == 0) return EngineSafeArea();
  return Rect::MinMaxRect(static_cast<float>(z[0]), static_cast<float>(z[1]), static_cast<float>(z[2]),
                          static_cast<float>(z[3]));
}

void JarLoader::OpenSettingApp() {
  GetInstance();
  if (Has("OpenSettingApp", SystemInfoClass && Activity && ActivityContext))
    SystemInfoClass->OpenSettingsApp(*Activity, *ActivityContext);
}

int JarLoader::GetDensity() {
  GetInstance();
  if (!Has("GetDensity", SystemInfoClass && ActivityContext)) return ScreenDpiRounded();
  return SystemInfoClass->GetDensity(*ActivityContext);
}

float JarLoader::GetXDPI() {
  GetInstance();
  if (!Has("GetXDPI", SystemInfoClass && ActivityContext)) return static_cast<float>(ScreenDpiRounded());
  return SystemInfoClass->GetXDPI(*ActivityContext);
}

float JarLoader::GetYDPI() {
  GetInstance();
  if (!Has("GetYDPI", SystemInfoClass && ActivityContext)) return static_cast<float>(ScreenDpiRounded());
  return SystemInfoClass->GetYDPI(*ActivityContext);
}

int64_t JarLoader::GetAvailableMemory() { return MemoryFigure("GetAvailableMemory", &NativeSystemInfo::GetAvailableMemory); }
int64_t JarLoader::GetUsedMemory() { return MemoryFigure("GetUsedMemory", &NativeSystemInfo::GetUsedMemory); }
int64_t JarLoader::GetTotalMemory() { return MemoryFigure("GetTotalMemory", &NativeSystemInfo::GetTotalMemory); }
int64_t JarLoader::GetMaxMemory() { return MemoryFigure("GetMaxMemory", &NativeSystemInfo::GetMaxMemory); }
int64_t JarLoader::GetFreeMemory() { return MemoryFigure("GetFreeMemory", &NativeSystemInfo::GetFreeMemory); }

void JarLoader::CreateNotificationGroup(const std::string& groupId, const std::string& groupName) {
  GetInstance();
  if (!Has("CreateNotificationGroup", LocalNotificationsClass && ActivityContext)) return;
  LocalNotificationsClass->CreateNotificationGroup(*ActivityContext, groupId, groupName);
}

void JarLoader::CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                          const std::string& channelName, const std::string& channelDescription,
                                          bool showOnStatusBar, bool playSound, bool showHeadsUp) {
  GetInstance();
  if (!Has("CreateNotificationChannel", LocalNotificationsClass && ActivityContext)) return;
  LocalNotificationsClass->CreateNotificationChannel(*ActivityContext, channelId, groupId, channelName,
                                                     channelDescription, showOnStatusBar, playSound, showHeadsUp);
}

void JarLoader::SendNotification(int notificationId, const std::string& channelId, const std::string& msgTitle,
                                 const std::string& msgBody, int sendAfterSeconds, const std::string& smallIconName,
                                 const std::string& largeIconName, bool dismissAfterTapped) {
  GetInstance();
  if (!Has("SendNotification", LocalNotificationsClass && ActivityContext && Activity)) return;
  LocalNotificationsClass->SendNotification(*ActivityContext, *Activity, notificationId, channelId, msgTitle, msgBody,
                                            sendAfterSeconds, smallIconName, largeIconName, dismissAfterTapped);
}

void JarLoader::CancelNotification(int notificationId) {
  GetInstance();
  if (!Has("CancelNotification", LocalNotificationsClass && ActivityContext && Activity)) return;
  LocalNotificationsClass->CancelNotification(*ActivityContext, *Activity, notificationId);
}

std::string JarLoader::GetLaunchIntentExtras() {
  GetInstance();
  if (!Has("GetLaunchIntentExtras", LocalNotificationsClass && Activity)) return "";
  return LocalNotificationsClass->GetLaunchIntentExtras(*Activity);
}

}  // namespace vandrell
