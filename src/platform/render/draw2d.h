#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/render/material.h"

namespace eng {
using TextureId = uint32_t;            // 0 = built-in 1x1 white
struct Vertex2D { Vector2 position; Vector2 uv; Color32 color; };  // position in screen pixels, origin top-left
class Draw2D {
 public:
  static TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool smooth = true);
  static void UpdateTexture(TextureId id, int width, int height, const uint8_t* rgba);
  static void DestroyTexture(TextureId id);
  // Queued for this frame's overlay pass, drawn in submission order over the 3D scene with alpha blending.
  static void Triangles(TextureId texture, const Vertex2D* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount);
  static void SetClipRect(const Rect* pixels);  // nullptr = none; affects later submissions
  static Vector2 screenSize();                   // pixels
  static int submittedTriangleCount();           // this frame, for headless tests
};
}
