#pragma once

#include <functional>

#include "platform/math/rect.h"
#include "platform/ui/ui_widget.h"

namespace eng {

// A widget whose picture code draws with Draw2D, at the widget's place in the UI's drawing
// order: whatever the UI draws above it (a dialog, a toast) covers it.
class UiCustomDraw : public UiWidget {
 public:
  UiCustomDraw() = default;
  UiCustomDraw(const UiCustomDraw&) = default;

  // Called once per drawn frame with the widget's rectangle in screen pixels (origin top-left).
  std::function<void(const Rect& pixels)> draw;
};

}  // namespace eng
