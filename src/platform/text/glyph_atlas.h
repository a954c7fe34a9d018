#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/math/vector2.h"
#include "platform/text/font_face.h"
#include "platform/ui/ui_textures.h"

namespace eng {

// A glyph rasterised at one pixel size, placed on the atlas page.
struct CachedGlyph {
  GlyphBox box;          // pixels relative to the pen on the baseline, y down
  Vector2 uvMin, uvMax;  // on the page as it is now
};

// Rasterises glyphs on demand onto one white-with-coverage page, shelf by shelf. A full page
// doubles its sides (keeping what it holds) up to kMaxPageSize; only a full page of that size
// is wiped and refilled. Either changes generation(): coordinates handed out before are stale.
class GlyphAtlas {
 public:
  static constexpr int kFirstPageSize = 512;
  static constexpr int kMaxPageSize = 4096;

  explicit GlyphAtlas(UiTextureStore& store);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  CachedGlyph Get(const FontFace& face, uint32_t glyph, int pixelSize);
  UiTextureId texture() const { return texture_; }
  int pageSize() const { return pageSize_; }
  int generation() const { return generation_; }
  int wipeCount() const { return wipes_; }

 private:
  struct Slot {
    GlyphBox box;
    int x = 0, y = 0;
  };
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  void Wipe();
  CachedGlyph Resolve(const Slot& slot) const;

  UiTextureStore& store_;
  UiTextureId texture_;
  int pageSize_ = kFirstPageSize;
  std::unordered_map<uint64_t, Slot> glyphs_;
  std::unordered_map<const FontFace*, uint32_t> faceIds_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int generation_ = 0, wipes_ = 0;
};

}  // namespace eng
