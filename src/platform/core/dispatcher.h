#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Work posted from any thread, run on the main thread at the start of the next frame in
// posting order. Work posted while draining waits for the following frame.
class MainThreadDispatcher {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted so far; returns how many actions ran. Main thread only.
  static int Drain();
  static size_t PendingCount();
  // Drops everything posted so far without running it (the engine does at shutdown).
  static void Clear();
};

}  // namespace eng
