#pragma once

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/services.h"

namespace vandrell {

// The game's only door to the maker's helper library. Every call makes sure the bridge is set
// up, calls the library, and falls back to an engine value or a fixed default when the library
// or the part it needs cannot be reached. Nothing here raises to the caller.
class JarLoader : public Component {
 public:
  static inline bool ScriptReady = false;
  static inline bool ScriptInitialised = false;
  static inline bool LoggingEnabled = false;
  // Handles found at initialisation; null when missing. Owned by the current helper library.
  static inline const NativeActivity* Activity = nullptr;
  static inline const NativeContext* ActivityContext = nullptr;
  static inline NativeAppInfo* AppInfoClass = nullptr;
  static inline NativeLocalNotifications* LocalNotificationsClass = nullptr;
  static inline NativeSystemInfo* SystemInfoClass = nullptr;
  static inline NativeToasts* ToastsClass = nullptr;
  static inline NativeVibration* VibrationClass = nullptr;

  void Awake() override;
  void OnDestroy() override;

  static void GetInstance();
  // Forgets the bridge so the next call sets it up again: for a replaced helper library.
  static void Reset();

  static void DisplayToastMessage(const std::string& text);
  static void CancelToastMessage();
  static void DoHapticFeedback(int type);
  static void DoVibration(float milliseconds, float strength);
  static void StopVibration();

  static int64_t GetAppInstallTimestamp();
  static std::string GetSelfPackageName();
  static std::string GetPackageList(const std::string& searchString);

  static int64_t GetMillisecondsSinceBoot();
  static bool DeviceHasNotch();
  static Rect GetScreenSafeArea(bool alsoAvoidNavigationArea);
  static void OpenSettingApp();
  static int GetDensity();
  static float GetXDPI();
  static float GetYDPI();
  static int64_t GetAvailableMemory();
  static int64_t GetUsedMemory();
  static int64_t GetTotalMemory();
  static int64_t GetMaxMemory();
  static int64_t GetFreeMemory();

  static void CreateNotificationGroup(const std::string& groupId, const std::string& groupName);
  static void CreateNotificationChannel(const std::string& channelId, const std::string& groupId,
                                        const std::string& channelName, const std::string& channelDescription,
                                        bool showOnStatusBar, bool playSound, bool showHeadsUp);
  static void SendNotification(int notificationId, const std::string& channelId, const std::string& msgTitle,
                               const std::string& msgBody, int sendAfterSeconds, const std::string& smallIconName,
                               const std::string& largeIconName, bool dismissAfterTapped);
  static void CancelNotification(int notificationId);
  static std::string GetLaunchIntentExtras();

 private:
  static inline JarLoader* bridge_ = nullptr;
};

}  // namespace vandrell
