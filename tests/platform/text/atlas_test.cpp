#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/text/font_library.h"
#include "platform/text/glyph_atlas.h"

namespace eng {
namespace {

int Ink(const UiTextureStore& store, const GlyphAtlas& atlas, const CachedGlyph& g) {
  const Image& page = *store.Get(atlas.texture());
  const int x = static_cast<int>(g.uvMin.x * page.width), y = static_cast<int>(g.uvMin.y * page.height);
  int ink = 0;
  for (int py = y; py < y + g.box.y1 - g.box.y0; ++py)
    for (int px = x; px < x + g.box.x1 - g.box.x0; ++px) ink += page.GetPixel(px, py).a > 128;
  return ink;
}

TEST(GlyphAtlasTest, AFullPageGrowsKeepingItsGlyphsAndIsWipedOnlyAtTheLargestSize) {
  auto fonts = FontLibrary::Shared(ContentFolder());
  const FontFace& face = *fonts->chain(FontStyle::Regular).primary();
  UiTextureStore store;
  GlyphAtlas atlas(store);
  const CachedGlyph first = atlas.Get(face, 36, 200);  // a glyph index: some letter
  const int firstInk = Ink(store, atlas, first);
  ASSERT_GT(firstInk, 1000);

  // 200-pixel glyphs: a few fill the first page, then every doubling.
  uint32_t glyph = 37;
  while (atlas.pageSize() == GlyphAtlas::kFirstPageSize) atlas.Get(face, glyph++, 200);
  EXPECT_EQ(atlas.pageSize(), GlyphAtlas::kFirstPageSize * 2);
  EXPECT_EQ(atlas.wipeCount(), 0);
  const CachedGlyph moved = atlas.Get(face, 36, 200);  // same pixels, new coordinates
  EXPECT_FLOAT_EQ(moved.uvMin.x, first.uvMin.x / 2);
  EXPECT_EQ(Ink(store, atlas, moved), firstInk);

  while (atlas.wipeCount() == 0 && glyph < 3000) atlas.Get(face, glyph++, 400);
  EXPECT_EQ(atlas.pageSize(), GlyphAtlas::kMaxPageSize);
  EXPECT_EQ(atlas.wipeCount(), 1);
  EXPECT_EQ(Ink(store, atlas, atlas.Get(face, 36, 200)), firstInk) << "drawn anew after the wipe";
}

}  // namespace
}  // namespace eng
