#pragma once

#include "platform/ui/ui_events.h"

namespace eng {

// Pointer frames from the input layer: its touches (the desktop mouse is finger 0 there and
// becomes the UI's mouse pointer), the mouse position and the wheel.
class InputPointerSource final : public PointerSource {
 public:
  PointerFrame Read() override;
};

}  // namespace eng
