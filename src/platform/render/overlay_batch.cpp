#include "platform/render/overlay_batch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/io/content_folder.h"
#include "platform/text/catalogue.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/text_layout.h"

namespace eng {
namespace {

constexpr float kEmPerScale = 10;  // pixels of em at scale 1 (a 12-pixel line)

// The overlays' own glyph page on the process-wide fonts: overlays are drawn with or without a
// UI system, and Draw2D textures outlive any one renderer.
class OverlayText {
 public:
  static OverlayText& Instance() {
    static OverlayText text;
    return text;
  }
  const FontLibrary* fonts() const { return fonts_.get(); }
  GlyphAtlas& atlas() { return atlas_; }
  TextureId Texture() {
    const Image* page = store_.Get(atlas_.texture());
    if (store_.version(atlas_.texture()) == uploaded_) return device_;
    uploaded_ = store_.version(atlas_.texture());
    if (device_ == 0) device_ = Draw2D::CreateTexture(page->width, page->height, page->rgba.data());
    else Draw2D::UpdateTexture(device_, page->width, page->height, page->rgba.data());
    return device_;
  }

 private:
  OverlayText() : atlas_(store_) {
    try {
      fonts_ = FontLibrary::Shared(ContentFolder());
    } catch (const std::exception& e) {
      Log::Error(std::string("Overlay text has no fonts: ") + e.what());
    }
  }
  std::shared_ptr<const FontLibrary> fonts_;
  UiTextureStore store_;
  GlyphAtlas atlas_;
  TextureId device_ = 0;
  uint64_t uploaded_ = ~uint64_t(0);
};

std::optional<TextBlock> Lay(std::string_view english, float scale) {
  const FontLibrary* fonts = OverlayText::Instance().fonts();
  if (!fonts) return std::nullopt;
  const std::string text = Catalogue::Show(english);
  std::vector<TextSpan> spans;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (!spans.empty()) spans.push_back({TextSpanKind::LineBreak, {}});
    if (end > start) spans.push_back({TextSpanKind::Text, text.substr(start, end - start)});
    start = end + 1;
  }
  TextSettings settings;
  settings.fontSize = kEmPerScale * scale;
  return LayOutText(spans, settings, *fonts);
}

}  // namespace

void OverlayBatch::Quad(TextureId texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 color) {
  if (used_ == 0 || batches_[used_ - 1].texture != texture || batches_[used_ - 1].vertices.size() + 4 >= 65535) {
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& fresh = batches_[used_++];
    fresh.texture = texture;
    fresh.vertices.clear();
    fresh.indices.clear();
  }
  Batch& b = batches_[used_ - 1];
  const auto base = static_cast<uint16_t>(b.vertices.size());
  b.vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
  b.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  b.vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
  b.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  for (const int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(static_cast<uint16_t>(base + i));
}

void OverlayBatch::Box(float x0, float y0, float x1, float y1, Color32 color) {
  Quad(0, {x0, y0}, {x1, y1}, {0, 0}, {0, 0}, color);
}

void OverlayBatch::Text(float x, float y, float scale, std::string_view text, Color32 color) {
  std::optional<TextBlock> block = Lay(text, scale);
  if (!block) return;
  OverlayText& overlay = OverlayText::Instance();
  const int generation = overlay.atlas().generation();
  auto get = [&](const PlacedGlyph& g) {
    return overlay.atlas().Get(*g.face, g.glyph, static_cast<int>(std::lround(std::clamp(g.size, 1.0f, float(FontFace::kMaxPixelSize)))));
  };
  std::vector<std::pair<CachedGlyph, const PlacedGlyph*>> placed;
  for (const PlacedGlyph& g : block->glyphs) {
    if (g.face) placed.emplace_back(get(g), &g);
  }
  // The page grew while glyphs were added: ask again for coordinates on the page as it is now.
  if (overlay.atlas().generation() != generation) {
    for (auto& [cached, g] : placed) cached = get(*g);
  }
  const TextureId texture = overlay.Texture();
  for (const auto& [cached, g] : placed) {
    if (cached.box.x1 <= cached.box.x0) continue;
    const float left = std::round(x + g->x), base = std::round(y + g->baseline);
    Quad(texture, {left + cached.box.x0, base + cached.box.y0}, {left + cached.box.x1, base + cached.box.y1},
         cached.uvMin, cached.uvMax, color);
  }
}

Vector2 OverlayBatch::TextSize(std::string_view text, float scale) {
  std::optional<TextBlock> block = Lay(text, scale);
  return block ? Vector2{std::ceil(block->width), std::ceil(block->height)} : Vector2{0, 0};
}

void OverlayBatch::Clear() { used_ = 0; }

void OverlayBatch::Submit() {
  Draw2D::SetClipRect(nullptr);
  for (size_t i = 0; i < used_; ++i) {
    const Batch& b = batches_[i];
    Draw2D::Triangles(b.texture, b.vertices.data(), b.vertices.size(), b.indices.data(), b.indices.size());
  }
}

}  // namespace eng
