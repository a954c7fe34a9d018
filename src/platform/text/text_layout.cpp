#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/text/text_shaper.h"
#include "platform/text/utf8.h"

namespace eng {
namespace {

constexpr float kSuperscriptRise = 0.3f;   // of the font size
constexpr float kSymbolAdvance = 0.9f;     // of the symbol's size
constexpr uint32_t kObjectReplacement = 0xFFFC;  // a symbol's place in the text

bool IsEastAsian(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Japanese line-breaking rules, the common part: no closing mark, small kana or prolonged
// sound mark opens a line, no opening bracket ends one.
bool NoBreakBefore(uint32_t c) {
  static constexpr std::u32string_view marks = U"、。，．！？）」』】〕〉》ー・：；ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
  return marks.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(uint32_t c) {
  static constexpr std::u32string_view marks = U"（「『【〔〈《";
  return marks.find(c) != std::u32string_view::npos;
}
bool CanBreakBetween(uint32_t a, uint32_t b) {
  return (IsEastAsian(a) || IsEastAsian(b)) && b != ' ' && !NoBreakBefore(b) && !NoBreakAfter(a);
}

struct Paragraph {
  std::vector<uint32_t> text;
  std::vector<int> styleOf;  // index into the spans
};

std::vector<Paragraph> ParagraphsOf(const std::vector<TextSpan>& spans) {
  std::vector<Paragraph> paragraphs(1);
  for (size_t s = 0; s < spans.size(); ++s) {
    const TextSpan& span = spans[s];
    if (span.kind == TextSpanKind::LineBreak) {
      paragraphs.emplace_back();
      continue;
    }
    Paragraph& p = paragraphs.back();
    if (span.kind == TextSpanKind::Symbol) {
      p.text.push_back(kObjectReplacement);
      p.styleOf.push_back(static_cast<int>(s));
      continue;
    }
    for (size_t i = 0; i < span.text.size();) {
      p.text.push_back(NextCodepoint(span.text, i));
      p.styleOf.push_back(static_cast<int>(s));
    }
  }
  return paragraphs;
}

struct Line {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;
  bool rightToLeft = false;
};

class LineBuilder {
 public:
  // scale: the size laid out at over the size shaped at (shaped metrics scale linearly).
  LineBuilder(const std::vector<TextSpan>& spans, const std::vector<RunStyle>& styles, float fontSize,
              float scale, std::vector<Line>& lines)
      : spans_(spans), styles_(styles), fontSize_(fontSize), scale_(scale), lines_(lines) {}
  bool brokeWord() const { return brokeWord_; }

  void Add(const Paragraph& p, const ShapedParagraph& shaped, float maxWidth) {
    const auto n = static_cast<uint32_t>(p.text.size());
    if (n == 0) {
      lines_.push_back({{}, 0, shaped.rightToLeft});
      return;
    }
    uint32_t start = 0, breakAt = 0;
    float width = 0;
    for (uint32_t i = 0; i < n;) {
      const float w = shaped.advances[i] * scale_;
      if (maxWidth > 0 && width + w > maxWidth + 0.01f && p.text[i] != ' ' && i > start) {
        const uint32_t end = breakAt > start ? breakAt : i;
        if (breakAt <= start) brokeWord_ = true;
        Emit(p, shaped, start, end);
        start = end;
        while (start < n && p.text[start] == ' ') ++start;
        width = 0;
        for (uint32_t k = start; k < i; ++k) width += shaped.advances[k] * scale_;
        breakAt = 0;
        if (start > i) i = start;
        continue;
      }
      width += w;
      if (p.text[i] == ' ' || (i + 1 < n && CanBreakBetween(p.text[i], p.text[i + 1]))) breakAt = i + 1;
      ++i;
    }
    if (start < n) Emit(p, shaped, start, n);
  }

 private:
  void Emit(const Paragraph& p, const ShapedParagraph& shaped, uint32_t first, uint32_t last) {
    while (last > first && p.text[last - 1] == ' ') --last;  // trailing spaces take no room
    Line line;
    line.rightToLeft = shaped.rightToLeft;
    float x = 0;
    for (const ShapedGlyph& g : VisualLine(shaped, first, last)) {
      const TextSpan& span = spans_[static_cast<size_t>(p.styleOf[g.cluster])];
      PlacedGlyph placed;
      placed.codepoint = g.face ? p.text[g.cluster] : 0;
      placed.face = g.face;
      placed.glyph = g.glyph;
      if (!g.face && span.kind == TextSpanKind::Symbol) placed.symbol = span.text;
      placed.style = span.bold ? FontStyle::Bold : FontStyle::Regular;
      placed.size = styles_[static_cast<size_t>(p.styleOf[g.cluster])].size * scale_;
      placed.color = span.color;  // per character: a colour change inside a word keeps its shape
      placed.x = x + g.xOffset * scale_;
      placed.baseline = (span.superscript ? -fontSize_ * kSuperscriptRise : 0) - g.yOffset * scale_;
      placed.advance = g.advance * scale_;
      x += placed.advance;
      line.glyphs.push_back(std::move(placed));
    }
    line.width = x;
    lines_.push_back(std::move(line));
  }

  const std::vector<TextSpan>& spans_;
  const std::vector<RunStyle>& styles_;
  float fontSize_, scale_;
  bool brokeWord_ = false;
  std::vector<Line>& lines_;
};

// The paragraphs of a text shaped once at one size; laying out at another size scales them.
struct ShapedText {
  float fontSize = 0;
  std::vector<RunStyle> styles;
  std::vector<Paragraph> paragraphs;
  std::vector<ShapedParagraph> shaped;
};

ShapedText ShapeText(const std::vector<TextSpan>& spans, float fontSize, const FontLibrary& fonts) {
  ShapedText text;
  text.fontSize = fontSize;
  text.styles.reserve(spans.size());
  for (const TextSpan& span : spans) {
    RunStyle style;
    style.style = span.bold ? FontStyle::Bold : FontStyle::Regular;
    style.size = span.superscript ? fontSize * kSuperscriptScale : fontSize;
    style.symbol = span.kind == TextSpanKind::Symbol;
    style.symbolAdvance = style.symbol ? style.size * kSymbolAdvance : 0;
    text.styles.push_back(style);
  }
  text.paragraphs = ParagraphsOf(spans);
  for (const Paragraph& p : text.paragraphs) text.shaped.push_back(ShapeParagraph(p.text, p.styleOf, text.styles, fonts));
  return text;
}

TextBlock LayOutShaped(const ShapedText& text, const std::vector<TextSpan>& spans, const TextSettings& settings,
                       const FontLibrary& fonts) {
  std::vector<Line> lines;
  LineBuilder builder(spans, text.styles, settings.fontSize, settings.fontSize / text.fontSize, lines);
  for (size_t i = 0; i < text.paragraphs.size(); ++i) builder.Add(text.paragraphs[i], text.shaped[i], settings.maxWidth);

  const FontFace* font = fonts.chain(FontStyle::Regular).primary();
  const float lineHeight = settings.fontSize * settings.lineSpacing;
  const float ascent = font ? font->Ascent(settings.fontSize) : settings.fontSize * 0.8f;
  // The ascender sits inside the first line, its extra spacing split above and below.
  const float firstBaseline = ascent + (lineHeight - settings.fontSize) / 2;

  TextBlock block;
  block.fontSize = settings.fontSize;
  for (const Line& line : lines) block.width = std::max(block.width, line.width);
  float alignWidth = settings.maxWidth > 0 ? std::max(settings.maxWidth, block.width) : block.width;
  for (size_t i = 0; i < lines.size(); ++i) {
    TextAlignment alignment = settings.alignment;
    if (lines[i].rightToLeft && alignment != TextAlignment::Center)
      alignment = alignment == TextAlignment::Left ? TextAlignment::Right : TextAlignment::Left;
    const float shift = alignment == TextAlignment::Left     ? 0
                        : alignment == TextAlignment::Center ? (alignWidth - lines[i].width) / 2
                                                             : alignWidth - lines[i].width;
    const float baseline = firstBaseline + lineHeight * static_cast<float>(i);
    for (PlacedGlyph g : lines[i].glyphs) {
      g.x += shift;
      g.baseline += baseline;
      block.glyphs.push_back(std::move(g));
    }
  }
  block.lineCount = static_cast<int>(lines.size());
  block.brokeWord = builder.brokeWord();
  block.height = lineHeight * static_cast<float>(lines.size());
  return block;
}

}  // namespace

TextBlock LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const FontLibrary& fonts) {
  return LayOutShaped(ShapeText(spans, settings.fontSize, fonts), spans, settings, fonts);
}

TextBlock LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings,
                            float maxHeight, const FontLibrary& fonts) {
  const float width = settings.maxWidth;
  auto fits = [&](const TextBlock& b) {
    return b.height <= maxHeight + 0.01f && (width <= 0 || b.width <= width + 0.01f);
  };
  auto fitsWhole = [&](const TextBlock& b) { return fits(b) && !b.brokeWord; };
  // Shaped once: every size tried below only scales it.
  const ShapedText shaped = ShapeText(spans, settings.fontSize, fonts);
  TextBlock block = LayOutShaped(shaped, spans, settings, fonts);
  if (settings.fontSize <= 1 || fitsWhole(block)) return block;
  auto at = [&](long size) {
    settings.fontSize = float(size);
    return LayOutShaped(shaped, spans, settings, fonts);
  };
  // Words stay whole when any size lets them; a word wider than the box at the smallest size
  // is split rather than cut off.
  const bool whole = fitsWhole(at(1));
  // A binary search over the whole sizes below the asked one: a few layouts, whatever the size
  // (stepping down one unit at a time took billions from a huge size).
  long low = 1, high = std::max(1L, long(std::ceil(block.fontSize)) - 1);
  while (low < high) {
    const long middle = low + (high - low + 1) / 2;
    const TextBlock tried = at(middle);
    if (whole ? fitsWhole(tried) : fits(tried)) low = middle;
    else high = middle - 1;
  }
  return at(low);
}

}  // namespace eng
