#include "platform/ui/input_pointers.h"

#include "platform/input/input.h"
#include "platform/render/screen.h"

namespace eng {

PointerFrame InputPointerSource::Read() {
  PointerFrame frame;
  // The input layer counts y from the bottom; the UI's pixels from the top.
  const float height = static_cast<float>(Screen::height());
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    bool mouse = t.fingerId == 0;
    frame.held.push_back({mouse ? kMousePointerId : t.fingerId, {t.position.x, height - t.position.y}, mouse});
  }
  Vector2 m = Input::mousePosition();
  frame.mousePosition = Vector2{m.x, height - m.y};
  frame.scroll = Input::mouseScrollDelta().y;
  return frame;
}

}  // namespace eng
