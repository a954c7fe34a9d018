#include <dbus/dbus.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/services/native/desktop_parts.h"
#include "platform/services/native/session_bus.h"

// Local notifications through the desktop's notification service (freedesktop.org) on the
// session bus, or the log.
namespace eng::desktop_helper {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "Vandrell";
constexpr int32_t kShowMilliseconds = -1;  // the service's own default

// Appends the fixed-shape arguments of Notify: app name, replaces id, icon, summary, body,
// actions, hints and timeout.
bool AppendNotifyArguments(DBusMessage* message, const std::string& appName, const std::string& title,
                           const std::string& body) {
  const char* app = appName.c_str();
  const char* icon = "";
  const char* summary = title.c_str();
  const char* text = body.c_str();
  dbus_uint32_t replaces = 0;
  dbus_int32_t timeout = kShowMilliseconds;
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(message, &args);
  return dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text) &&
         dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions) &&
         dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
}

}  // namespace

void SendDesktopNotification(const std::string& appName, const std::string& title, const std::string& body,
                             std::function<void(bool sent)> done) {
  SessionBusCall notify{kService, kPath, kService, "Notify", {}};
  notify.appendArguments = [appName, title, body](DBusMessage* call) {
    return AppendNotifyArguments(call, appName, title, body);
  };
  CallSessionBusInBackground(std::move(notify), std::move(done));
}

void DesktopNotifications::CreateNotificationGroup(const NativeContext&, const std::string&, const std::string&) {
  // The desktop service has no groups; channels carry the names shown.
}

void DesktopNotifications::CreateNotificationChannel(const NativeContext&, const std::string& channelId,
                                                     const std::string&, const std::string& channelName,
                                                     const std::string&, bool, bool, bool) {
  channelNames_[channelId] = channelName;
}

void DesktopNotifications::SendNotification(const NativeContext&, const NativeActivity&,
                                            int32_t notificationId, const std::string&, const std::string& msgTitle,
                                            const std::string& msgBody, int32_t sendAfterSeconds, const std::string&,
                                            const std::string&, bool) {
  Drop(notificationId);
  const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, sendAfterSeconds));
  pending_.push_back({notificationId, msgTitle, msgBody, due});
  HelperOverlaySystem::EnsureInCurrentEngine();
}

void DesktopNotifications::CancelNotification(const NativeContext&, const NativeActivity&, int32_t notificationId) {
  Drop(notificationId);
}

void DesktopNotifications::Drop(int32_t notificationId) {
  std::erase_if(pending_, [notificationId](const Pending& p) { return p.id == notificationId; });
}

void DesktopNotifications::DeliverDue() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.due > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (const Pending& p : due) {
    const std::string line = "Notification " + std::to_string(p.id) + ": " + p.title + " - " + p.body;
    SendDesktopNotification(kAppName, p.title, p.body, [line](bool sent) {
      if (!sent) Log::Info(line);
    });
  }
}

}  // namespace eng::desktop_helper
