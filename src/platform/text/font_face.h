#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct hb_font_t;

namespace eng {

// A glyph's ink box relative to the pen on the baseline, in pixels, y down.
struct GlyphBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One face of a font file: FreeType draws its glyphs, HarfBuzz shapes with it. Sizes are the
// em height in whatever unit the caller lays out in; the metrics scale linearly with it.
class FontFace {
 public:
  static constexpr int kMaxPixelSize = 2048;  // larger glyphs come out empty

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // index picks a face inside a collection (.ttc). Logs an error and returns null when the
  // file is missing or not a font.
  static std::unique_ptr<FontFace> Load(const std::filesystem::path& path, int index = 0);

  float Ascent(float size) const;   // above the baseline
  float Descent(float size) const;  // below the baseline, positive
  float unitsPerEm() const { return unitsPerEm_; }
  bool HasGlyph(uint32_t codepoint) const;
  hb_font_t* shaper() const { return hbFont_; }

  // Coverage bytes of a glyph (by index) at pixelSize, box.x1 - box.x0 wide.
  std::vector<uint8_t> Rasterize(uint32_t glyph, int pixelSize, GlyphBox& box) const;

 private:
  struct Freetype;
  FontFace() = default;
  std::vector<unsigned char> bytes_;  // both libraries read the file from here
  std::unique_ptr<Freetype> ft_;
  hb_font_t* hbFont_ = nullptr;
  float unitsPerEm_ = 1;
  float ascent_ = 0, descent_ = 0;  // font units
};

}  // namespace eng
