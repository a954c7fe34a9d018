#pragma once
// The native helper bridge comes with its own subsystem; until then haptics do nothing.

namespace vandrell {

class JarLoader {
 public:
  static void DoHapticFeedback(int /*type*/) {}
};

}  // namespace vandrell
