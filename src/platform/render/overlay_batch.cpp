#include "platform/render/overlay_batch.h"

#include <stb/stb_easy_font.h>

#include <string>

namespace eng {
namespace {

std::string PrintableAscii(std::string_view text) {
  std::string shown;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127) {
      shown += ch;
    } else if ((c & 0xC0) != 0x80) {
      shown += '?';  // one mark for each character, not for each byte of it
    }
  }
  return shown;
}

}  // namespace

void OverlayBatch::Box(float x0, float y0, float x1, float y1, Color32 color) {
  if (vertices_.size() + 4 >= 65535) return;  // 16-bit indices
  const auto base = static_cast<uint16_t>(vertices_.size());
  for (const Vector2 corner : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y1}})
    vertices_.push_back({corner, {0, 0}, color});
  for (const int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(base + i));
}

void OverlayBatch::Text(float x, float y, float scale, std::string_view text, Color32 color) {
  struct FontVertex {
    float x, y, z;
    unsigned char color[4];
  };
  std::string shown = PrintableAscii(text);
  std::vector<FontVertex> quads(shown.size() * 70 + 70);
  const int count = stb_easy_font_print(0, 0, shown.data(), nullptr, quads.data(),
                                        static_cast<int>(quads.size() * sizeof(FontVertex)));
  for (int q = 0; q < count; ++q) {
    const FontVertex& a = quads[static_cast<size_t>(q) * 4];
    const FontVertex& b = quads[static_cast<size_t>(q) * 4 + 2];
    Box(x + a.x * scale, y + a.y * scale, x + b.x * scale, y + b.y * scale, color);
  }
}

Vector2 OverlayBatch::TextSize(std::string_view text, float scale) {
  std::string shown = PrintableAscii(text);
  return {static_cast<float>(stb_easy_font_width(shown.data())) * scale,
          static_cast<float>(stb_easy_font_height(shown.data())) * scale};
}

void OverlayBatch::Clear() {
  vertices_.clear();
  indices_.clear();
}

void OverlayBatch::Submit() {
  Draw2D::SetClipRect(nullptr);
  Draw2D::Triangles(0, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
}

}  // namespace eng
