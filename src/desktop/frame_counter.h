#pragma once
// The frames-a-second or frame-time counter in the top-left corner, as the settings choose.

#include "platform/engine.h"

namespace vandrell {

// Where the counter's box falls on a screen of that size (pixels from the top-left) for a text.
Rect FrameCounterBox(Vector2 screen, const std::string& text);

class FrameCounter : public Component {
 public:
  void Update() override;
  void OnDrawImmediate() override;
  // What the counter shows now; empty when it is off.
  std::string text() const;

 private:
  float smoothedSeconds_ = 1.0f / 60;
};

}  // namespace vandrell
