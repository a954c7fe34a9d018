#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/draw2d.h"

namespace eng {

// Flat boxes and plain text for the engine's own overlays (toasts, the on-screen text box),
// gathered and drawn through Draw2D in one call. Positions in screen pixels, top-left origin.
class OverlayBatch {
 public:
  void Box(float x0, float y0, float x1, float y1, Color32 color);
  // stb's small built-in font, about 7 pixels tall before scaling; it covers printable ASCII
  // only, so anything else (UTF-8 bytes) shows as '?'.
  void Text(float x, float y, float scale, std::string_view text, Color32 color);
  static Vector2 TextSize(std::string_view text, float scale);  // pixels
  // Draws what was gathered; the batch keeps it, so an overlay that does not change is
  // gathered once and submitted every frame.
  void Submit();
  void Clear();  // keeps the room, so gathering again allocates nothing

 private:
  std::vector<Vertex2D> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace eng
