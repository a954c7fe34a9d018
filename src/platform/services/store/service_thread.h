#pragma once

#include <functional>

namespace eng {

// The thread the local outside services (store client, push, social) answer on, as their
// phone counterparts answer on threads of their own. Work runs in order; what is still queued
// when the program ends is dropped.
class ServiceThread {
 public:
  static void Run(std::function<void()> work);
  // Waits until everything queued so far has run (tests).
  static void Flush();
};

}  // namespace eng
