#include "platform/ui/ui_label.h"

#include <algorithm>
#include <cmath>

#include "platform/text/catalogue.h"
#include "platform/ui/ui_system.h"

namespace eng {

void UiLabel::SetText(std::string text) {
  if (text == text_) return;
  if (keptCount_ > 0 && layouts_.size() < kKeptLayouts) MakeSlots();
  // The settings stay, so the kept layouts stay valid.
  text_ = std::move(text);
  shown_ = -1;
}

void UiLabel::MakeSlots() {
  size_t glyphs = 16, characters = 0;
  for (size_t i = 0; i < keptCount_; ++i) {
    glyphs = std::max(glyphs, 2 * layouts_[i].block.glyphs.size());
    characters = std::max(characters, 2 * layouts_[i].text.size());
  }
  layouts_.reserve(kKeptLayouts);
  while (layouts_.size() < kKeptLayouts) {
    KeptLayout& slot = layouts_.emplace_back();
    slot.text.reserve(characters);
    slot.block.glyphs.reserve(glyphs);
  }
}

const TextBlock* UiLabel::Process() {
  bool sizeChanged = overflow_ != TextOverflow::ResizeFreely &&
                     (width() != laidOutWidth_ ||
                      (overflow_ == TextOverflow::Shrink && height() != laidOutHeight_));
  if (sizeChanged || laidOutLanguage_ != Catalogue::generation()) ForgetLayouts();
  if (shown_ >= 0) return &layouts_[shown_].block;
  if (!UiSystem::Current()) return nullptr;
  const TextBlock& block = LayoutOfText();
  if (overflow_ == TextOverflow::ResizeFreely) {
    SetDimensions(std::ceil(block.width), std::ceil(block.height));
  } else if (overflow_ == TextOverflow::Wrap) {
    SetHeight(std::ceil(block.height));
  }
  laidOutWidth_ = width();
  laidOutHeight_ = height();
  laidOutLanguage_ = Catalogue::generation();
  return &block;
}

const TextBlock& UiLabel::LayoutOfText() {
  for (size_t i = 0; i < keptCount_; ++i) {
    if (layouts_[i].text == text_) {
      shown_ = static_cast<int>(i);
      return layouts_[i].block;
    }
  }
  const UiResources& resources = UiSystem::Current()->resources();
  size_t slot = nextReplaced_;
  if (keptCount_ < kKeptLayouts) {
    slot = keptCount_++;
    if (slot == layouts_.size()) layouts_.emplace_back();
  } else {
    nextReplaced_ = (nextReplaced_ + 1) % kKeptLayouts;
  }
  KeptLayout& kept = layouts_[slot];
  kept.text = text_;
  shown_ = static_cast<int>(slot);
  // The one place a label's text meets the catalogue: layouts and code keep the English.
  static std::vector<TextSpan> spans;  // kept: labels lay out on the main thread
  ParseMarkup(Catalogue::Show(text_), spans);
  TextSettings settings;
  settings.fontSize = std::isnan(fontSize_) ? 1.0f : std::clamp(fontSize_, 1.0f, kMaxFontSize);
  settings.lineSpacing = lineSpacing_;
  settings.alignment = alignment_;
  settings.maxWidth = overflow_ == TextOverflow::ResizeFreely ? 0 : width();
  if (overflow_ == TextOverflow::Shrink) LayOutShrinkToFit(spans, settings, height(), resources.fonts(), kept.block);
  else LayOutText(spans, settings, resources.fonts(), kept.block);
  return layouts_[shown_].block;
}

Vector2 UiLabel::printedSize() {
  const TextBlock* b = Process();
  return b ? Vector2{b->width, b->height} : Vector2::zero;
}

float UiLabel::printedFontSize() {
  const TextBlock* b = Process();
  return b ? b->fontSize : fontSize_;
}

bool UiLabel::brokeWord() {
  const TextBlock* b = Process();
  return b && b->brokeWord;
}

int UiLabel::lineCount() {
  const TextBlock* b = Process();
  return b ? b->lineCount : 0;
}

void UiLabel::Fill(UiMesh& mesh, UiResources& resources, float pixelsPerUnit) {
  const TextBlock* block = Process();
  if (!block || pixelsPerUnit <= 0) return;
  Rect r = localRect();
  Vector2 pivotAt = PivotFraction(pivot());
  // The text block sits inside the rectangle by the pivot's vertical side.
  float top = r.yMax() - (r.height - block->height) * (1 - pivotAt.y);
  float left = r.xMin();
  Color tint = drawColor();
  for (const PlacedGlyph& g : block->glyphs) {
    Color color = g.color * tint;
    if (!g.symbol.empty()) {
      const SpriteInfo* s = resources.atlas().Find(g.symbol);
      if (!s) continue;
      float side = g.size * 0.8f;
      float x0 = left + g.x + (g.advance - side) / 2;
      float y0 = top - g.baseline - g.size * 0.05f;
      float aw = static_cast<float>(resources.atlas().width());
      float ah = static_cast<float>(resources.atlas().height());
      mesh.Add(resources.atlas().texture(), {x0, y0}, {x0 + side, y0 + side},
               {s->x / aw, s->y / ah}, {(s->x + s->width) / aw, (s->y + s->height) / ah},
               color);
      continue;
    }
    if (!g.face) continue;
    const float pixels = std::clamp(g.size * pixelsPerUnit, 1.0f, float(FontFace::kMaxPixelSize) + 1);
    int pixelSize = static_cast<int>(std::lround(std::isfinite(pixels) ? pixels : 1.0f));
    CachedGlyph cached = resources.glyphs().Get(*g.face, g.glyph, pixelSize);
    if (cached.box.x1 <= cached.box.x0) continue;
    float x0 = left + g.x + cached.box.x0 / pixelsPerUnit;
    float x1 = left + g.x + cached.box.x1 / pixelsPerUnit;
    float y0 = top - g.baseline - cached.box.y1 / pixelsPerUnit;
    float y1 = top - g.baseline - cached.box.y0 / pixelsPerUnit;
    mesh.Add(resources.glyphs().texture(), {x0, y0}, {x1, y1}, cached.uvMin, cached.uvMax, color,
             true);
  }
}

}  // namespace eng
