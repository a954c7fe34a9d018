#pragma once

#include "platform/math/vector2.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are pixels with the origin at the BOTTOM-left corner of
// the screen, y up (the engine's screen convention; Draw2D uses top-left).
struct Touch {
  int fingerId = 0;        // stable while the finger is down; the mouse is finger 0
  Vector2 position;        // pixels, origin bottom-left
  Vector2 deltaPosition;   // pixels moved since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

}  // namespace eng
