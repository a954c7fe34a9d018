#pragma once

#include <string>
#include <vector>

#include "platform/ui/text_markup.h"
#include "platform/ui/ui_resources.h"

namespace eng {

enum class TextAlignment { Left, Center, Right };

// One glyph or symbol placed on a line; x from the block's left edge, baseline from its top
// edge downwards, both in UI units.
struct PlacedGlyph {
  uint32_t codepoint = 0;  // 0 for a symbol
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
};

struct TextSettings {
  float fontSize = 24;     // UI units
  float maxWidth = 0;      // wrap width, 0 = no wrapping
  float lineSpacing = 1.2f;  // line height as a multiple of the font size
  TextAlignment alignment = TextAlignment::Left;
};

inline constexpr float kSuperscriptScale = 0.75f;

// Lays the parsed text out in lines, wrapping at spaces (or inside a word longer than a line).
TextBlock LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings,
                     const UiResources& resources);

// The largest font size (whole units, from settings.fontSize down to 1) at which the text,
// wrapped at maxWidth, fits into maxHeight.
TextBlock LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings,
                            float maxHeight, const UiResources& resources);

}  // namespace eng
