#pragma once

#include <string>
#include <vector>

#include "platform/text/text_markup.h"
#include "platform/text/font_library.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

// One glyph or symbol placed on a line; x from the block's left edge, baseline from its top
// edge downwards, both in UI units.
struct PlacedGlyph {
  uint32_t codepoint = 0;  // the first character the glyph draws; 0 for a symbol
  const FontFace* face = nullptr;  // null for a symbol
  uint32_t glyph = 0;      // index in the face
  std::string symbol;      // sprite name of a symbol
  FontStyle style = FontStyle::Regular;
  float size = 0;          // em, UI units
  float x = 0;
  float baseline = 0;
  float advance = 0;
  Color color;
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // widest line
  float height = 0;  // all lines
  float fontSize = 0;  // the size used (shrinking lowers it)
  int lineCount = 0;
  bool brokeWord = false;  // a word longer than a line was split inside it
};

struct TextSettings {
  float fontSize = 24;     // UI units
  float maxWidth = 0;      // wrap width, 0 = no wrapping
  float lineSpacing = 1.2f;  // line height as a multiple of the font size
  TextAlignment alignment = TextAlignment::Left;
};

inline constexpr float kSuperscriptScale = 0.75f;

// Lays the parsed text out in lines: shaped, in display order for every script, wrapped at
// spaces and between East Asian characters (or inside a word longer than a line). A right to
// left paragraph swaps Left and Right alignment, so its lines start at its own side.
TextBlock LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings,
                     const FontLibrary& fonts);
// The same into a kept block, whose glyph list keeps its room: laying out into a block used
// before allocates nothing. Main thread only (the shaping's work lists are kept).
void LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const FontLibrary& fonts,
                TextBlock& block);

// The largest font size (whole units, from settings.fontSize down to 1) at which the text,
// wrapped at maxWidth, fits into maxHeight without splitting a word; when no size does, the
// largest at which it fits at all.
TextBlock LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings,
                            float maxHeight, const FontLibrary& fonts);
void LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings, float maxHeight,
                       const FontLibrary& fonts, TextBlock& block);

}  // namespace eng
