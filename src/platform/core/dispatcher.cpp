#include "platform/core/dispatcher.h"

#include "platform/core/log.h"

namespace eng {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  std::lock_guard lock(TheQueue().mutex);
  TheQueue().pending.push_back(std::move(work));
}

int MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(TheQueue().mutex);
    batch.swap(TheQueue().pending);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  return static_cast<int>(batch.size());
}

size_t MainThreadDispatcher::PendingCount() {
  std::lock_guard lock(TheQueue().mutex);
  return TheQueue().pending.size();
}

void MainThreadDispatcher::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(TheQueue().mutex);
    dropped.swap(TheQueue().pending);
  }
  // Destroyed outside the lock: a capture's destructor may post again.
}

}  // namespace eng
