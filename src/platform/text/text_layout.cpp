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

// The paragraphs of a text shaped once at one size; laying out at another size scales them.
// The first `count` paragraphs are this text's: the rest keep their room for a longer text.
struct ShapedText {
  float fontSize = 0;
  std::vector<RunStyle> styles;
  std::vector<Paragraph> paragraphs;
  std::vector<ShapedParagraph> shaped;
  size_t count = 0;
};

void SplitParagraphs(const std::vector<TextSpan>& spans, ShapedText& out) {
  out.count = 0;
  auto next = [&out]() -> Paragraph& {
    if (out.count == out.paragraphs.size()) {
      out.paragraphs.emplace_back();
      out.shaped.emplace_back();
    }
    Paragraph& p = out.paragraphs[out.count++];
    p.text.clear();
    p.styleOf.clear();
    return p;
  };
  Paragraph* p = &next();
  for (size_t s = 0; s < spans.size(); ++s) {
    const TextSpan& span = spans[s];
    if (span.kind == TextSpanKind::LineBreak) {
      p = &next();
      continue;
    }
    if (span.kind == TextSpanKind::Symbol) {
      p->text.push_back(kObjectReplacement);
      p->styleOf.push_back(static_cast<int>(s));
      continue;
    }
    for (size_t i = 0; i < span.text.size();) {
      p->text.push_back(NextCodepoint(span.text, i));
      p->styleOf.push_back(static_cast<int>(s));
    }
  }
}

// A laid-out line: its glyphs are the block's [begin, end), placed from x = 0 on baseline 0.
struct Line {
  size_t begin = 0, end = 0;
  float width = 0;
  bool rightToLeft = false;
};

class LineBuilder {
 public:
  // scale: the size laid out at over the size shaped at (shaped metrics scale linearly).
  LineBuilder(const std::vector<TextSpan>& spans, const std::vector<RunStyle>& styles, float fontSize,
              float scale, std::vector<Line>& lines, std::vector<PlacedGlyph>& glyphs,
              std::vector<ShapedGlyph>& visual)
      : spans_(spans), styles_(styles), fontSize_(fontSize), scale_(scale), lines_(lines), glyphs_(glyphs),
        visual_(visual) {}
  bool brokeWord() const { return brokeWord_; }

  void Add(const Paragraph& p, const ShapedParagraph& shaped, float maxWidth) {
    const auto n = static_cast<uint32_t>(p.text.size());
    if (n == 0) {
      lines_.push_back({glyphs_.size(), glyphs_.size(), 0, shaped.rightToLeft});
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
    line.begin = glyphs_.size();
    float x = 0;
    VisualLine(shaped, first, last, visual_);
    for (const ShapedGlyph& g : visual_) {
      const TextSpan& span = spans_[static_cast<size_t>(p.styleOf[g.cluster])];
      PlacedGlyph& placed = glyphs_.emplace_back();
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
    }
    line.end = glyphs_.size();
    line.width = x;
    lines_.push_back(line);
  }

  const std::vector<TextSpan>& spans_;
  const std::vector<RunStyle>& styles_;
  float fontSize_, scale_;
  bool brokeWord_ = false;
  std::vector<Line>& lines_;
  std::vector<PlacedGlyph>& glyphs_;
  std::vector<ShapedGlyph>& visual_;
};

void ShapeText(const std::vector<TextSpan>& spans, float fontSize, const FontLibrary& fonts, ShapedText& text) {
  text.fontSize = fontSize;
  text.styles.clear();
  for (const TextSpan& span : spans) {
    RunStyle style;
    style.style = span.bold ? FontStyle::Bold : FontStyle::Regular;
    style.size = span.superscript ? fontSize * kSuperscriptScale : fontSize;
    style.symbol = span.kind == TextSpanKind::Symbol;
    style.symbolAdvance = style.symbol ? style.size * kSymbolAdvance : 0;
    text.styles.push_back(style);
  }
  SplitParagraphs(spans, text);
  for (size_t i = 0; i < text.count; ++i)
    ShapeParagraph(text.paragraphs[i].text, text.paragraphs[i].styleOf, text.styles, fonts, text.shaped[i]);
}

// Lists kept between layouts (main thread only, as the shaping): laying a text out again
// refills them and the block's own glyph list without allocating.
struct LayoutWork {
  ShapedText shaped;
  std::vector<Line> lines;
  std::vector<ShapedGlyph> visual;
  TextBlock tried;  // a size LayOutShrinkToFit tries
};

LayoutWork& Work() {
  static LayoutWork work;
  return work;
}

void LayOutShaped(const ShapedText& text, const std::vector<TextSpan>& spans, const TextSettings& settings,
                  const FontLibrary& fonts, TextBlock& block) {
  std::vector<Line>& lines = Work().lines;
  lines.clear();
  block.glyphs.clear();
  LineBuilder builder(spans, text.styles, settings.fontSize, settings.fontSize / text.fontSize, lines, block.glyphs,
                      Work().visual);
  for (size_t i = 0; i < text.count; ++i) builder.Add(text.paragraphs[i], text.shaped[i], settings.maxWidth);

  const FontFace* font = fonts.chain(FontStyle::Regular).primary();
  const float lineHeight = settings.fontSize * settings.lineSpacing;
  const float ascent = font ? font->Ascent(settings.fontSize) : settings.fontSize * 0.8f;
  // The ascender sits inside the first line, its extra spacing split above and below.
  const float firstBaseline = ascent + (lineHeight - settings.fontSize) / 2;

  block.fontSize = settings.fontSize;
  block.width = 0;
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
    for (size_t g = lines[i].begin; g < lines[i].end; ++g) {
      block.glyphs[g].x += shift;
      block.glyphs[g].baseline += baseline;
    }
  }
  block.lineCount = static_cast<int>(lines.size());
  block.brokeWord = builder.brokeWord();
  block.height = lineHeight * static_cast<float>(lines.size());
}

}  // namespace

void LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const FontLibrary& fonts,
                TextBlock& block) {
  ShapedText& shaped = Work().shaped;
  ShapeText(spans, settings.fontSize, fonts, shaped);
  LayOutShaped(shaped, spans, settings, fonts, block);
}

TextBlock LayOutText(const std::vector<TextSpan>& spans, const TextSettings& settings, const FontLibrary& fonts) {
  TextBlock block;
  LayOutText(spans, settings, fonts, block);
  return block;
}

TextBlock LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings, float maxHeight,
                            const FontLibrary& fonts) {
  TextBlock block;
  LayOutShrinkToFit(spans, settings, maxHeight, fonts, block);
  return block;
}

void LayOutShrinkToFit(const std::vector<TextSpan>& spans, TextSettings settings, float maxHeight,
                       const FontLibrary& fonts, TextBlock& block) {
  const float width = settings.maxWidth;
  auto fits = [&](const TextBlock& b) {
    return b.height <= maxHeight + 0.01f && (width <= 0 || b.width <= width + 0.01f);
  };
  auto fitsWhole = [&](const TextBlock& b) { return fits(b) && !b.brokeWord; };
  // Shaped once: every size tried below only scales it.
  ShapedText& shaped = Work().shaped;
  ShapeText(spans, settings.fontSize, fonts, shaped);
  LayOutShaped(shaped, spans, settings, fonts, block);
  if (settings.fontSize <= 1 || fitsWhole(block)) return;
  TextBlock& tried = Work().tried;
  auto at = [&](long size, TextBlock& into) -> const TextBlock& {
    settings.fontSize = float(size);
    LayOutShaped(shaped, spans, settings, fonts, into);
    return into;
  };
  // Words stay whole when any size lets them; a word wider than the box at the smallest size
  // is split rather than cut off.
  const bool whole = fitsWhole(at(1, tried));
  // A binary search over the whole sizes below the asked one: a few layouts, whatever the size
  // (stepping down one unit at a time took billions from a huge size).
  long low = 1, high = std::max(1L, long(std::ceil(block.fontSize)) - 1);
  while (low < high) {
    const long middle = low + (high - low + 1) / 2;
    const TextBlock& t = at(middle, tried);
    if (whole ? fitsWhole(t) : fits(t)) low = middle;
    else high = middle - 1;
  }
  at(low, block);
}

}  // namespace eng
