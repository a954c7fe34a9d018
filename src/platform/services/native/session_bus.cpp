#include "platform/services/native/session_bus.h"

#include <cstdlib>

#include "platform/core/work_queue_thread.h"

namespace eng::desktop_helper {
namespace {

constexpr int kReplyTimeoutMilliseconds = 2000;

bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

// Calls of their own thread: a desktop slow to answer must not hold up the store, push and
// social answers of the services' thread.
WorkQueueThread& BusThread() {
  static WorkQueueThread thread;
  return thread;
}

}  // namespace

void CallSessionBusInBackground(SessionBusCall call, std::function<void(bool sent)> done) {
  if (!HasSessionBus()) {
    if (done) done(false);
    return;
  }
  BusThread().Post([call = std::move(call), done = std::move(done)] {
    const bool sent = CallSessionBus(call.service.c_str(), call.path.c_str(), call.interface.c_str(),
                                     call.method.c_str(), call.appendArguments);
    if (done) done(sent);
  });
}

void WaitForSessionBusCalls() { BusThread().Flush(); }

bool CallSessionBus(const char* service, const char* path, const char* interface, const char* method,
                    const std::function<bool(DBusMessage* call)>& appendArguments) {
  if (!HasSessionBus()) return false;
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
  if (dbus_bus_name_has_owner(bus, service, &error)) {
    DBusMessage* call = dbus_message_new_method_call(service, path, interface, method);
    if (call && appendArguments(call)) {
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

}  // namespace eng::desktop_helper
