#include "platform/services/native/session_bus.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace eng::desktop_helper {
namespace {

constexpr int kReplyTimeoutMilliseconds = 2000;

bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

// One thread for every call, started with the first; at exit the call under way finishes and
// the rest are dropped.
class BusThread {
 public:
  using Task = std::function<void()>;

  ~BusThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      tasks_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
      if (stop_) return;
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      busy_ = true;
      lock.unlock();
      task();
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Task> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

BusThread& TheBusThread() {
  static BusThread thread;
  return thread;
}

}  // namespace

void CallSessionBusInBackground(SessionBusCall call, std::function<void(bool sent)> done) {
  if (!HasSessionBus()) {
    if (done) done(false);
    return;
  }
  TheBusThread().Post([call = std::move(call), done = std::move(done)] {
    const bool sent = CallSessionBus(call.service.c_str(), call.path.c_str(), call.interface.c_str(),
                                     call.method.c_str(), call.appendArguments);
    if (done) done(sent);
  });
}

void WaitForSessionBusCalls() { TheBusThread().WaitIdle(); }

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
