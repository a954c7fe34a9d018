#include "platform/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"

namespace eng {
namespace {

// One FreeType library for the process; faces are used from the main thread only.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("FreeType did not start; no text is drawn");
    return l;
  }();
  return library;
}

}  // namespace

struct FontFace::Freetype {
  FT_Face face = nullptr;
  mutable int pixelSize = 0;
  ~Freetype() {
    if (face) FT_Done_Face(face);
  }
};

FontFace::~FontFace() {
  if (hbFont_) hb_font_destroy(hbFont_);
}

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& path, int index) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("UI font not found: " + path.string());
    return nullptr;
  }
  std::unique_ptr<FontFace> font(new FontFace());
  font->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->ft_ = std::make_unique<Freetype>();
  FT_Library library = Library();
  if (!library ||
      FT_New_Memory_Face(library, font->bytes_.data(), static_cast<FT_Long>(font->bytes_.size()), index,
                         &font->ft_->face) != 0 ||
      !FT_IS_SCALABLE(font->ft_->face)) {
    font->ft_->face = nullptr;
    Log::Error("UI font is not a scalable font file: " + path.string());
    return nullptr;
  }
  FT_Face face = font->ft_->face;
  font->unitsPerEm_ = static_cast<float>(face->units_per_EM);
  font->ascent_ = static_cast<float>(face->ascender);
  font->descent_ = static_cast<float>(-face->descender);

  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->bytes_.data()),
                                   static_cast<unsigned>(font->bytes_.size()), HB_MEMORY_MODE_READONLY,
                                   nullptr, nullptr);
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  font->hbFont_ = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  // Shaped positions come out in font units; the layout scales them to its size.
  hb_font_set_scale(font->hbFont_, face->units_per_EM, face->units_per_EM);
  return font;
}

float FontFace::Ascent(float size) const { return ascent_ * size / unitsPerEm_; }
float FontFace::Descent(float size) const { return descent_ * size / unitsPerEm_; }

bool FontFace::HasGlyph(uint32_t codepoint) const {
  return FT_Get_Char_Index(ft_->face, codepoint) != 0;
}

std::vector<uint8_t> FontFace::Rasterize(uint32_t glyph, int pixelSize, GlyphBox& box) const {
  box = {};
  if (pixelSize < 1 || pixelSize > kMaxPixelSize) return {};
  FT_Face face = ft_->face;
  if (ft_->pixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return {};
    ft_->pixelSize = pixelSize;
  }
  // Light hinting snaps heights only, so the shaper's unhinted advances still fit the ink.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return {};
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  box = {face->glyph->bitmap_left, -face->glyph->bitmap_top, face->glyph->bitmap_left + w,
         -face->glyph->bitmap_top + h};
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
  for (int row = 0; row < h; ++row)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, w, coverage.data() + static_cast<size_t>(row) * w);
  return coverage;
}

}  // namespace eng
