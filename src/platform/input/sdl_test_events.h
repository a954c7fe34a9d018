#pragma once

#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace eng {

// Puts device events into SDL's queue as a keyboard, mouse or touch screen would, so tests run
// the SDL backend's own event handling without hardware or a window.
class SdlTestEvents {
 public:
  // Keys whose code is their ASCII value (letters, digits, Return, Escape, Space...).
  static void Key(KeyCode key, bool down);
  // Text as the platform's input method delivers it while a text box is open.
  static void Text(const char* utf8);
  static void MouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
  // Positions are fractions of the screen from its top-left corner, as SDL reports them.
  static void Finger(long long fingerId, TouchPhase phase, float x, float y);
};

}  // namespace eng
