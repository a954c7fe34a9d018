#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/draw2d.h"

namespace eng {

// Flat boxes and plain text for the engine's own overlays (toasts, the on-screen text box),
// gathered and drawn through Draw2D in submission order. Positions in screen pixels, top-left
// origin.
class OverlayBatch {
 public:
  void Box(float x0, float y0, float x1, float y1, Color32 color);
  // Any script, through the text stack (shaped, right to left where it runs so), without
  // markup; "\n" breaks the line. A line is 12 pixels tall at scale 1.
  void Text(float x, float y, float scale, std::string_view text, Color32 color);
  static Vector2 TextSize(std::string_view text, float scale);  // pixels
  // Draws what was gathered; the batch keeps it, so an overlay that does not change is
  // gathered once and submitted every frame.
  void Submit();
  void Clear();  // keeps the room, so gathering again allocates nothing

 private:
  struct Batch {
    TextureId texture = 0;
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
  };
  void Quad(TextureId texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color);
  std::vector<Batch> batches_;  // the first used_ hold this gathering; the rest keep their room
  size_t used_ = 0;
};

}  // namespace eng
