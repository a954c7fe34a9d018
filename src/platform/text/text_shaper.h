#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/font_library.h"

namespace eng {

// How one stretch of a paragraph is drawn: the shaper splits runs where this changes.
struct RunStyle {
  FontStyle style = FontStyle::Regular;
  float size = 0;       // em, in the caller's units
  bool symbol = false;  // an inline picture, one character wide in the text
  float symbolAdvance = 0;
  bool operator==(const RunStyle&) const = default;
};

// One glyph of a run; positions in the caller's units.
struct ShapedGlyph {
  const FontFace* face = nullptr;  // null for a symbol
  uint32_t glyph = 0;              // index in the face
  uint32_t cluster = 0;            // first character (paragraph index) it draws
  float advance = 0, xOffset = 0, yOffset = 0;  // y up, as fonts have it
};

// Characters [first, last) of a paragraph at one embedding level in one face and style; its
// glyphs are the paragraph's [glyphBegin, glyphEnd), in visual order (right to left runs
// reversed already).
struct ShapedRun {
  uint32_t first = 0, last = 0;
  int level = 0;  // odd: right to left
  uint32_t glyphBegin = 0, glyphEnd = 0;
};

// Every list is refilled by the next shaping into the same paragraph, keeping its room.
struct ShapedParagraph {
  std::vector<ShapedRun> runs;      // in logical order
  std::vector<ShapedGlyph> glyphs;  // of every run, run after run
  std::vector<float> advances;      // per character: the advance of the glyphs it starts
  bool rightToLeft = false;         // the paragraph's own direction
};

// Orders (FriBiDi, the paragraph's direction from its first strong character), picks a face per
// character (a script's claimed face; spaces and punctuation stay with their neighbour) and
// shapes every run (HarfBuzz) with the whole paragraph as context, so a colour change inside a
// word keeps the letters joined. styleOf[i] indexes styles for character i. Main thread only:
// the work arrays and the HarfBuzz buffer are kept from call to call, so shaping into a
// paragraph shaped before allocates nothing (except FriBiDi's own, for right to left text).
void ShapeParagraph(const std::vector<uint32_t>& text, const std::vector<int>& styleOf,
                    const std::vector<RunStyle>& styles, const FontLibrary& fonts, ShapedParagraph& out);
ShapedParagraph ShapeParagraph(const std::vector<uint32_t>& text, const std::vector<int>& styleOf,
                               const std::vector<RunStyle>& styles, const FontLibrary& fonts);

// Reorders the runs of one line (the characters [first, last) of the paragraph) for display:
// the glyphs of those characters, left to right, into line (refilled).
void VisualLine(const ShapedParagraph& paragraph, uint32_t first, uint32_t last, std::vector<ShapedGlyph>& line);

}  // namespace eng
