#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/services/native/desktop_parts.h"

// Local notifications through the desktop's notification service (freedesktop.org) on the
// session bus, or the log.
namespace eng::desktop_helper {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kAppName = "Vandrell";
constexpr int kReplyTimeoutMilliseconds = 2000;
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

bool SendDesktopNotification(const std::string& appName, const std::string& title, const std::string& body) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address || !*address) return false;
  DBusError error;
  dbus_error_init(&error);
  // A private connection: the shared one would belong to whoever else uses the bus here.
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (!bus) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(bus, false);
  bool sent = false;
  if (dbus_bus_name_has_owner(bus, kService, &error)) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (call && AppendNotifyArguments(call, appName, title, body)) {
      DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kReplyTimeoutMilliseconds, &error);
      sent = reply != nullptr;
      if (reply) dbus_message_unref(reply);
    }
    if (call) dbus_message_unref(call);
  }
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return sent;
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
    if (!SendDesktopNotification(kAppName, p.title, p.body))
      Log::Info("Notification " + std::to_string(p.id) + ": " + p.title + " - " + p.body);
  }
}

}  // namespace eng::desktop_helper
