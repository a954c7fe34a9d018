#pragma once

// The pieces of the desktop helper library, one per library class.

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine_runtime.h"
#include "platform/services/native/helper_library.h"

namespace eng::desktop_helper {

// The toast line over the game: one at a time, for its seconds of real time.
class DesktopToasts final : public NativeToasts {
 public:
  void Show(const NativeContext& context, const std::string& text, int length) override;
  void Hide() override { secondsLeft_ = 0; }

  bool visible() const { return secondsLeft_ > 0; }
  const std::string& text() const { return text_; }
  void Advance(float seconds);

 private:
  std::string text_;
  float secondsLeft_ = 0;  // seconds of real time
};

// Draws the current desktop library's toast and delivers its notifications when they fall
// due. Joins the current engine at the start of a frame after the first toast or notification:
// never while the engine walks its systems.
class HelperOverlaySystem final : public EngineSystem {
 public:
  static void EnsureInCurrentEngine();

  // Queued in the render phase: the system joins after the renderer, whose overlay phase draws
  // the 2D queue before any later system's overlay phase would add to it.
  void Render() override;
  void AfterFrame() override;
};

// Rumble on the first connected controller; nothing without one.
class DesktopVibration final : public NativeVibration {
 public:
  void DoHapticFeedback(const NativeActivity& activity, const NativeContext& context, int type) override;
  void DoVibrate(const NativeContext& context, int64_t durationMilliseconds, int amplitude) override;
  void StopVibrate() override;
};

class DesktopAppInfo final : public NativeAppInfo {
 public:
  DesktopAppInfo(std::string packageName, std::vector<std::string> installedPackages)
      : packageName_(std::move(packageName)), installed_(std::move(installedPackages)) {}
  int64_t GetInstallTimestamp(const NativeContext& context) override;
  std::string GetSelfPackageName(const NativeContext&) override { return packageName_; }
  std::string GetPackageList(const NativeContext& context, const std::string& searchString) override;

 private:
  std::string packageName_;
  std::vector<std::string> installed_;
};

class DesktopSystemInfo final : public NativeSystemInfo {
 public:
  int64_t GetMillisecondsSinceBoot() override;
  bool HasNotchCutout(const NativeActivity&, const NativeContext&) override { return false; }
  std::optional<std::vector<int>> GetSafeZone(const NativeActivity& activity, const NativeContext& context,
                                              bool alsoAvoidNavigationArea) override;
  void OpenSettingsApp(const NativeActivity& activity, const NativeContext& context) override;
  int GetDensity(const NativeContext& context) override;
  float GetXDPI(const NativeContext& context) override;
  float GetYDPI(const NativeContext& context) override;
  int64_t GetAvailableMemory() override;
  int64_t GetUsedMemory() override;
  int64_t GetTotalMemory() override;
  int64_t GetMaxMemory() override;
  int64_t GetFreeMemory() override;
};

// Notifications wait for their time, then go to the desktop's notification service on the
// session bus, or to the log when there is none.
class DesktopNotifications final : public NativeLocalNotifications {
 public:
  void CreateNotificationGroup(const NativeContext& context, const std::string& groupId,
                               const std::string& groupName) override;
  void CreateNotificationChannel(const NativeContext& context, const std::string& channelId,
                                 const std::string& groupId, const std::string& channelName,
                                 const std::string& channelDescription, bool showOnStatusBar, bool playSound,
                                 bool showHeadsUp) override;
  void SendNotification(const NativeContext& context, const NativeActivity& activity, int32_t notificationId,
                        const std::string& channelId, const std::string& msgTitle, const std::string& msgBody,
                        int32_t sendAfterSeconds, const std::string& smallIconName, const std::string& largeIconName,
                        bool dismissAfterTapped) override;
  void CancelNotification(const NativeContext& context, const NativeActivity& activity,
                          int32_t notificationId) override;
  std::string GetLaunchIntentExtras(const NativeActivity&) override { return ""; }

  // Sends those that are due; the overlay system calls it every frame.
  void DeliverDue();
  size_t pendingCount() const { return pending_.size(); }

 private:
  void Drop(int32_t notificationId);

  struct Pending {
    int32_t id;
    std::string title, body;
    std::chrono::steady_clock::time_point due;
  };
  std::vector<Pending> pending_;
  std::map<std::string, std::string> channelNames_;  // id -> name
};

// No permission to ask for and no media index on the desktop. A shared photo is shown: its
// place in a toast and in the file manager (the freedesktop.org FileManager1 call on the
// session bus). A shared text goes to the toast line.
class DesktopShare final : public NativeShare {
 public:
  explicit DesktopShare(DesktopToasts& toasts) : toasts_(toasts) {}
  bool IsPermissionGranted(const NativeActivity&, const std::string&) override { return true; }
  void RequestPermission(const NativeActivity&, const std::string&) override {}
  void ScanFile(const NativeContext&, const std::string&) override {}
  void StartShare(const NativeActivity& activity, const NativeContext& context, const ShareIntent& intent) override;

 private:
  DesktopToasts& toasts_;
};

// "file://" and the absolute path, with every byte outside the unreserved set and "/" escaped.
std::string FileUri(const std::string& absolutePath);
// Both calls go to the session bus's own thread (session_bus.h), so the game never waits for
// the desktop; done hears whether a file manager, or the notification service, took the call.
void ShowInFileManager(const std::string& absolutePath, std::function<void(bool shown)> done);
void SendDesktopNotification(const std::string& appName, const std::string& title, const std::string& body,
                             std::function<void(bool sent)> done);

// The parts of the current desktop library the overlay serves; null when none is current.
DesktopToasts* CurrentDesktopToasts();
DesktopNotifications* CurrentDesktopNotifications();

}  // namespace eng::desktop_helper
