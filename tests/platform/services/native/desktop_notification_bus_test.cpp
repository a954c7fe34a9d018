#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/services/native/desktop_parts.h"
#include "platform/services/native/session_bus.h"
#include "support/wait.h"

namespace eng::desktop_helper {
namespace {

// A private session bus with a stand-in desktop service (the notification service, or the file
// manager) that records what it is sent. While `hold` is set it keeps the calls unanswered, as a
// desktop busy elsewhere does.
class NotificationBus {
 public:
  explicit NotificationBus(const char* service = "org.freedesktop.Notifications", const char* method = "Notify")
      : serviceName_(service), method_(method) {}

  bool Start() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!out) return false;
    char address[512] = {}, pid[32] = {};
    const bool read = fgets(address, sizeof address, out) && fgets(pid, sizeof pid, out);
    pclose(out);
    if (!read) return false;
    address_ = address;
    address_.erase(address_.find_last_not_of("\n") + 1);
    pid_ = std::atoi(pid);
    DBusError error;
    dbus_error_init(&error);
    service_ = dbus_connection_open_private(address_.c_str(), &error);
    if (!service_ || !dbus_bus_register(service_, &error)) return dbus_error_free(&error), false;
    const int owned =
        dbus_bus_request_name(service_, serviceName_, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) return false;
    server_ = std::thread([this] { Serve(); });
    return true;
  }

  ~NotificationBus() {
    stop_ = true;
    if (server_.joinable()) server_.join();
    if (service_) {
      dbus_connection_close(service_);
      dbus_connection_unref(service_);
    }
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

  const std::string& address() const { return address_; }
  std::string summary, body;
  std::atomic<int> received{0};
  std::atomic<bool> hold{false};

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(service_, 20);
      if (hold) continue;
      while (DBusMessage* message = dbus_connection_pop_message(service_)) {
        if (dbus_message_is_method_call(message, serviceName_, method_)) Answer(message);
        dbus_message_unref(message);
      }
    }
  }

  void Answer(DBusMessage* call) {
    if (std::string(method_) != "Notify") return Acknowledge(call);
    DBusMessageIter args;
    dbus_message_iter_init(call, &args);
    const char* text = nullptr;
    for (int field = 0; field < 5; ++field, dbus_message_iter_next(&args)) {
      if (field == 3 || field == 4) {
        dbus_message_iter_get_basic(&args, &text);
        (field == 3 ? summary : body) = text;
      }
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_uint32_t id = 1;
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_connection_send(service_, reply, nullptr);
    dbus_connection_flush(service_);
    dbus_message_unref(reply);
    ++received;
  }

  void Acknowledge(DBusMessage* call) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_connection_send(service_, reply, nullptr);
    dbus_connection_flush(service_);
    dbus_message_unref(reply);
    ++received;
  }

  const char* serviceName_;
  const char* method_;
  std::string address_;
  int pid_ = 0;
  DBusConnection* service_ = nullptr;
  std::thread server_;
  std::atomic<bool> stop_{false};
};

TEST(DesktopNotificationBusTest, TheDesktopServiceGetsTitleAndBody) {
  NotificationBus bus;
  if (!bus.Start()) GTEST_SKIP() << "no dbus-daemon to start a session bus";
  const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = previous ? previous : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  std::atomic<int> answered{0};
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> onCaller{false};
  SendDesktopNotification("Vandrell", "Tank full", "Ride on, it's \"free\"!", [&](bool sent) {
    onCaller = std::this_thread::get_id() == caller;
    answered = sent ? 1 : -1;
  });
  WaitForSessionBusCalls();
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(onCaller) << "the call is made on the bus's own thread, not the game's";
  // The stand-in counts the call just after it replies, so the sender may be back first.
  EXPECT_TRUE(eng::test::WaitFor([&] { return bus.received != 0; }));
  EXPECT_EQ(bus.received, 1);
  EXPECT_EQ(bus.summary, "Tank full");
  EXPECT_EQ(bus.body, "Ride on, it's \"free\"!");
  if (saved.empty()) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  } else {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  }
}

TEST(DesktopNotificationBusTest, ABusyFileManagerNeverHoldsUpTheGame) {
  NotificationBus bus("org.freedesktop.FileManager1", "ShowItems");
  if (!bus.Start()) GTEST_SKIP() << "no dbus-daemon to start a session bus";
  const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = previous ? previous : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  bus.hold = true;
  std::atomic<int> answered{0};
  ShowInFileManager("/tmp/SharePhoto_1.png", [&](bool shown) { answered = shown ? 1 : -1; });
  // Back here while the file manager has not answered yet: the call waits on the bus thread.
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(bus.received, 0);
  bus.hold = false;
  WaitForSessionBusCalls();
  EXPECT_EQ(answered, 1);
  EXPECT_TRUE(eng::test::WaitFor([&] { return bus.received != 0; }));
  if (saved.empty()) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  } else {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  }
}

}  // namespace
}  // namespace eng::desktop_helper
