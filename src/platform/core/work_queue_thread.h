#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

// One thread of its own that runs posted work in posting order. When it goes, the work under
// way finishes and what is still queued is dropped.
class WorkQueueThread {
 public:
  WorkQueueThread();
  ~WorkQueueThread();
  WorkQueueThread(const WorkQueueThread&) = delete;
  WorkQueueThread& operator=(const WorkQueueThread&) = delete;

  void Post(std::function<void()> work);
  // Waits until everything posted so far has run.
  void Flush();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace eng
