#include "platform/ui/glyph_cache.h"

#include <algorithm>

namespace eng {

GlyphCache::GlyphCache(UiTextureStore& store) : store_(store) {
  Image page;
  page.width = page.height = kPageSize;
  page.rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
  for (size_t i = 0; i < page.rgba.size(); i += 4) page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;
  texture_ = store_.Create(std::move(page));
}

GlyphCache::~GlyphCache() { store_.Release(texture_); }

CachedGlyph GlyphCache::Get(const UiFont& font, uint32_t codepoint, int pixelSize) {
  auto [fontIt, added] = fontIds_.try_emplace(&font, static_cast<uint32_t>(fontIds_.size()));
  (void)added;
  uint64_t key = (uint64_t(fontIt->second) << 48) | (uint64_t(pixelSize & 0xFFFF) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBox box;
  std::vector<uint8_t> coverage = font.Rasterize(codepoint, pixelSize, box);
  int w = box.x1 - box.x0, h = box.y1 - box.y0;
  CachedGlyph glyph{box, {0, 0}, {0, 0}};
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
      Wipe();
      Place(w, h, x, y);
    }
    Image& page = *store_.Edit(texture_);
    for (int row = 0; row < h && y + row < kPageSize; ++row) {
      for (int col = 0; col < w && x + col < kPageSize; ++col) {
        page.rgba[((static_cast<size_t>(y) + row) * kPageSize + x + col) * 4 + 3] =
            coverage[static_cast<size_t>(row) * w + col];
      }
    }
    store_.Touch(texture_);
    glyph.uvMin = {float(x) / kPageSize, float(y) / kPageSize};
    glyph.uvMax = {float(x + w) / kPageSize, float(y + h) / kPageSize};
  }
  return glyphs_.emplace(key, glyph).first->second;
}

bool GlyphCache::Place(int w, int h, int& x, int& y) {
  // One pixel of gap keeps bilinear sampling from bleeding between neighbours.
  if (shelfX_ + w + 1 > kPageSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kPageSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphCache::Wipe() {
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++wipes_;
  Image& page = *store_.Edit(texture_);
  for (size_t i = 3; i < page.rgba.size(); i += 4) page.rgba[i] = 0;
}

}  // namespace eng
