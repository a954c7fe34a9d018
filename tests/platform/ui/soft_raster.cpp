#include "soft_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw2d_queue.h"

namespace eng {
namespace {

Color Sample(const Texture2DData* t, Vector2 uv) {
  if (!t || t->width == 0) return Color::white;
  float x = uv.x * t->width - 0.5f, y = uv.y * t->height - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) {
    px = std::clamp(px, 0, t->width - 1);
    py = std::clamp(py, 0, t->height - 1);
    const uint8_t* p = &t->rgba[(static_cast<size_t>(py) * t->width + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
  };
  Color top = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), fx);
  Color bottom = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return Color::LerpUnclamped(top, bottom, fy);
}

float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

Image RasteriseDraw2D(int width, int height, Color32 background) {
  std::vector<Color> frame(static_cast<size_t>(width) * height, background.ToColor());
  const Draw2DQueue& q = Draw2DState::queue();
  const auto& textures = Draw2DState::textures();
  for (const Draw2DBatch& batch : q.batches) {
    auto found = textures.find(batch.texture);
    const Texture2DData* texture = found == textures.end() ? nullptr : &found->second;
    float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(width), cy1 = static_cast<float>(height);
    if (batch.clip) {
      cx0 = std::max(cx0, batch.clip->xMin());
      cy0 = std::max(cy0, batch.clip->yMin());
      cx1 = std::min(cx1, batch.clip->xMax());
      cy1 = std::min(cy1, batch.clip->yMax());
    }
    for (size_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
      const Vertex2D& a = q.vertices[q.indices[i]];
      const Vertex2D& b = q.vertices[q.indices[i + 1]];
      const Vertex2D& c = q.vertices[q.indices[i + 2]];
      float area = Edge(a.position, b.position, c.position);
      if (area == 0) continue;
      int x0 = static_cast<int>(std::floor(std::max(cx0, std::min({a.position.x, b.position.x, c.position.x}))));
      int x1 = static_cast<int>(std::ceil(std::min(cx1, std::max({a.position.x, b.position.x, c.position.x}))));
      int y0 = static_cast<int>(std::floor(std::max(cy0, std::min({a.position.y, b.position.y, c.position.y}))));
      int y1 = static_cast<int>(std::ceil(std::min(cy1, std::max({a.position.y, b.position.y, c.position.y}))));
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          Vector2 p{x + 0.5f, y + 0.5f};
          if (p.x < cx0 || p.x >= cx1 || p.y < cy0 || p.y >= cy1) continue;
          float wa = Edge(b.position, c.position, p) / area;
          float wb = Edge(c.position, a.position, p) / area;
          float wc = 1 - wa - wb;
          if (wa < 0 || wb < 0 || wc < 0) continue;
          Vector2 uv = a.uv * wa + b.uv * wb + c.uv * wc;
          Color vc = a.color.ToColor() * wa + b.color.ToColor() * wb + c.color.ToColor() * wc;
          Color src = Sample(texture, uv) * vc;
          Color& dst = frame[static_cast<size_t>(y) * width + x];
          dst = Color(src.r * src.a + dst.r * (1 - src.a), src.g * src.a + dst.g * (1 - src.a),
                      src.b * src.a + dst.b * (1 - src.a), 1);
        }
      }
    }
  }
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(frame.size() * 4);
  for (size_t i = 0; i < frame.size(); ++i) {
    Color32 c(frame[i]);
    image.rgba[i * 4] = c.r;
    image.rgba[i * 4 + 1] = c.g;
    image.rgba[i * 4 + 2] = c.b;
    image.rgba[i * 4 + 3] = 255;
  }
  return image;
}

}  // namespace eng
