#include "platform/input/keyboard_box.h"

#include <stb/stb_easy_font.h>

#include <vector>

#include "platform/render/draw2d.h"

namespace eng {

namespace {


void AddQuad(std::vector<Vertex2D>& v, std::vector<uint16_t>& idx, float x0, float y0, float x1, float y1, Color32 c) {
  const auto base = static_cast<uint16_t>(v.size());
  v.push_back({{x0, y0}, {0, 0}, c});
  v.push_back({{x1, y0}, {0, 0}, c});
  v.push_back({{x1, y1}, {0, 0}, c});
  v.push_back({{x0, y1}, {0, 0}, c});
  idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                         static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

// stb's font is about 7 pixels tall before scaling.
void AddText(std::vector<Vertex2D>& v, std::vector<uint16_t>& idx, float x, float y, float scale, const std::string& text,
             Color32 c) {
  struct FontVertex {
    float x, y, z;
    unsigned char color[4];
  };
  std::vector<FontVertex> quads(text.size() * 64 + 64);
  // stb's font covers printable ASCII only; anything else (UTF-8 bytes) shows as '?'.
  std::string copy;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) copy += static_cast<char>(c);
    else if ((c & 0xC0) != 0x80) copy += '?';
  }
  unsigned char colour[4] = {c.r, c.g, c.b, c.a};
  const int count = stb_easy_font_print(0, 0, copy.data(), colour, quads.data(),
                                        static_cast<int>(quads.size() * sizeof(FontVertex)));
  for (int q = 0; q < count && v.size() + 4 < 65535; ++q) {
    const FontVertex& a = quads[static_cast<size_t>(q) * 4];
    const FontVertex& b = quads[static_cast<size_t>(q) * 4 + 2];
    AddQuad(v, idx, x + a.x * scale, y + a.y * scale, x + b.x * scale, y + b.y * scale, c);
  }
}

}  // namespace

void DrawKeyboardBox(const TouchScreenKeyboard& keyboard) {
  const Vector2 screen = Draw2D::screenSize();
  const float height = 96.0f;
  const float top = screen.y - height;
  std::vector<Vertex2D> v;
  std::vector<uint16_t> idx;
  AddQuad(v, idx, 0, top, screen.x, screen.y, {20, 24, 30, 230});
  AddQuad(v, idx, 16, top + 16, screen.x - 16, top + 60, {245, 245, 245, 255});
  std::string shown = keyboard.text();
  if (keyboard.options().secure) shown.assign(shown.size(), '*');
  const bool placeholder = shown.empty();
  if (placeholder) shown = keyboard.options().placeholder;
  AddText(v, idx, 26, top + 26, 3.0f, shown + (placeholder ? "" : "_"), placeholder ? Color32{140, 140, 140, 255} : Color32{10, 10, 10, 255});
  AddText(v, idx, 26, top + 70, 2.0f, "Return: done   Escape: cancel", {200, 200, 200, 255});
  Draw2D::SetClipRect(nullptr);
  Draw2D::Triangles(0, v.data(), v.size(), idx.data(), idx.size());
}

}  // namespace eng
