#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/ui/ui_font.h"
#include "platform/ui/ui_textures.h"

namespace eng {

// A glyph rasterised at one pixel size, placed on the shared glyph page.
struct CachedGlyph {
  GlyphBox box;           // pixels relative to the pen on the baseline, y down
  Vector2 uvMin, uvMax;   // on the page texture
};

// Rasterises glyphs on demand onto one white-with-coverage page, shelf by shelf. A full page
// is wiped and refilled from the glyphs asked for next (text on screen rarely needs more).
class GlyphCache {
 public:
  static constexpr int kPageSize = 1024;  // pixels per side

  explicit GlyphCache(UiTextureStore& store);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // By value: a wipe drops the cache entries.
  CachedGlyph Get(const UiFont& font, uint32_t codepoint, int pixelSize);
  UiTextureId texture() const { return texture_; }
  int wipeCount() const { return wipes_; }

 private:
  bool Place(int w, int h, int& x, int& y);
  void Wipe();

  UiTextureStore& store_;
  UiTextureId texture_;
  std::unordered_map<uint64_t, CachedGlyph> glyphs_;
  std::unordered_map<const UiFont*, uint32_t> fontIds_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int wipes_ = 0;
};

}  // namespace eng
