/*
 * Caches glyph images on one texture page and returns where they lie on it. Get looks a glyph up
 * by face, size and index; on a miss it rasterises it, has Place find room, with Grow or Wipe
 * making some when needed, and writes the coverage into the page's alpha. Slots hold pixel
 * positions, which Resolve turns into coordinates for the current page size, so cached entries
 * survive growth.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {

Image BlankPage(int size) {
  Image page;
  page.width = page.height = size;
  page.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  for (size_t i = 3; i < page.rgba.size(); i += 4) page.rgba[i] = 0;
  return page;
}

}  // namespace

GlyphAtlas::GlyphAtlas(UiTextureStore& store) : store_(store), texture_(store.Create(BlankPage(kFirstPageSize))) {}

GlyphAtlas::~GlyphAtlas() { store_.Release(texture_); }

CachedGlyph GlyphAtlas::Resolve(const Slot& s) const {
  const float size = static_cast<float>(pageSize_);
  const int w = s.box.x1 - s.box.x0, h = s.box.y1 - s.box.y0;
  if (w <= 0 || h <= 0) return {s.box, {0, 0}, {0, 0}};
  // A glyph at x 128 has u 0.25 on a 512 page and 0.125 once the page is 1024.
  return {s.box, {s.x / size, s.y / size}, {(s.x + w) / size, (s.y + h) / size}};
}

CachedGlyph GlyphAtlas::Get(const FontFace& face, uint32_t glyph, int pixelSize) {
  const uint32_t faceId = faceIds_.try_emplace(&face, static_cast<uint32_t>(faceIds_.size())).first->second;
  // Face number, size and glyph index share one key: face 1, size 24, glyph 5 gives
  // 0x0001001800000005.
  const uint64_t key = (uint64_t(faceId) << 48) | (uint64_t(pixelSize & 0xFFFF) << 32) | glyph;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return Resolve(it->second);

  Slot slot;
  std::vector<uint8_t> coverage = face.Rasterize(glyph, pixelSize, slot.box);
  const int w = slot.box.x1 - slot.box.x0, h = slot.box.y1 - slot.box.y0;
  // An empty box, such as a space's, takes no room on the page but is still cached below.
  if (w > 0 && h > 0) {
    while (!Place(w, h, slot.x, slot.y)) {
      if (pageSize_ < kMaxPageSize) {
        Grow();
      } else {
        Wipe();
        if (!Place(w, h, slot.x, slot.y)) return {slot.box, {0, 0}, {0, 0}};  // larger than a page
        break;
      }
    }
    Image& page = *store_.Edit(texture_);
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        page.rgba[((static_cast<size_t>(slot.y) + row) * pageSize_ + slot.x + col) * 4 + 3] =
            coverage[static_cast<size_t>(row) * w + col];
      }
    }
    store_.Touch(texture_);
  }
  return Resolve(glyphs_.emplace(key, slot).first->second);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  // One pixel of gap keeps bilinear sampling from bleeding between neighbours.
  if (w + 2 > pageSize_) return false;
  // A 20 pixel wide glyph at x 1 moves the shelf on to 22. When the row is full, the next shelf
  // starts one pixel below the tallest glyph of this one.
  if (shelfX_ + w + 1 > pageSize_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > pageSize_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphAtlas::Grow() {
  // The old page becomes the top-left quarter; its shelves carry on below it and to its right
  // are left empty, which costs a little space and keeps every placed glyph where it is.
  const int oldSize = pageSize_;
  pageSize_ *= 2;
  Image bigger = BlankPage(pageSize_);
  const Image& old = *store_.Get(texture_);
  // Rows are copied one by one because the row length doubles, and before Update replaces the
  // image that old refers to.
  for (int row = 0; row < oldSize; ++row)
    std::copy_n(old.rgba.begin() + static_cast<ptrdiff_t>(row) * oldSize * 4, oldSize * 4,
                bigger.rgba.begin() + static_cast<ptrdiff_t>(row) * pageSize_ * 4);
  store_.Update(texture_, std::move(bigger));
  shelfY_ += shelfHeight_ + 1;
  shelfX_ = 1;
  shelfHeight_ = 0;
  ++generation_;
}

void GlyphAtlas::Wipe() {
  // faceIds_ stays, so faces keep their numbers in new keys.
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  ++wipes_;
  ++generation_;
  store_.Update(texture_, BlankPage(pageSize_));
}

}  // namespace eng
