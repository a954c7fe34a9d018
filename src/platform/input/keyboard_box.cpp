#include "platform/input/keyboard_box.h"

#include "platform/render/overlay_batch.h"

namespace eng {

void DrawKeyboardBox(const TouchScreenKeyboard& keyboard) {
  const Vector2 screen = Draw2D::screenSize();
  const float height = 96.0f;
  const float top = screen.y - height;
  OverlayBatch batch;
  batch.Box(0, top, screen.x, screen.y, {20, 24, 30, 230});
  batch.Box(16, top + 16, screen.x - 16, top + 60, {245, 245, 245, 255});
  std::string shown = keyboard.text();
  if (keyboard.options().secure) shown.assign(shown.size(), '*');
  const bool placeholder = shown.empty();
  if (placeholder) shown = keyboard.options().placeholder;
  batch.Text(26, top + 26, 3.0f, shown + (placeholder ? "" : "_"),
             placeholder ? Color32{140, 140, 140, 255} : Color32{10, 10, 10, 255});
  batch.Text(26, top + 70, 2.0f, "Return: done   Escape: cancel", {200, 200, 200, 255});
  batch.Submit();
}

}  // namespace eng
