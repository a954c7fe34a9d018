#pragma once

#include <optional>
#include <string>

#include "platform/text/text_layout.h"
#include "platform/ui/ui_widget.h"

namespace eng {

// What a label does when its text does not fit its rectangle.
enum class TextOverflow {
  Shrink,        // wrap at the width and lower the font size until the text fits the height
  Wrap,          // wrap at the width; the height follows the text
  ResizeFreely,  // no wrapping; width and height follow the text
};

// Text with the UI markup in any script, shown in the player's language (the text is the
// English key of the catalogue), shaped and ordered by the text stack: DejaVu Sans
// (bold for "[b]") with the fallback faces of data/fonts/fonts.json.
class UiLabel : public UiWidget {
 public:
  UiLabel() = default;
  UiLabel(const UiLabel&) = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  // Sizes are laid out within [1, kMaxFontSize] UI units; larger ones cannot be drawn.
  static constexpr float kMaxFontSize = 1000;
  void SetFontSize(float size) { Change(fontSize_, size); }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { Change(alignment_, alignment); }
  TextOverflow overflow() const { return overflow_; }
  void SetOverflow(TextOverflow overflow) { Change(overflow_, overflow); }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { Change(lineSpacing_, spacing); }

  // Size of the laid-out text in UI units, and the font size it was laid out at (below
  // fontSize() when shrunk). Lays out again first if anything changed.
  Vector2 printedSize();
  float printedFontSize();
  int lineCount();
  // A word was split inside it to fit (a shrinking label does that only at its smallest size).
  bool brokeWord();

  void Fill(UiMesh& mesh, UiResources& resources, float pixelsPerUnit) override;

 private:
  template <typename T>
  void Change(T& field, T value) {
    field = std::move(value);
    block_.reset();
  }
  // Lays out when the text, settings or width changed; resizes for the free overflows.
  const TextBlock* Process();

  std::string text_;
  float fontSize_ = 24;  // UI units
  TextAlignment alignment_ = TextAlignment::Left;
  TextOverflow overflow_ = TextOverflow::Shrink;
  float lineSpacing_ = 1.2f;
  std::optional<TextBlock> block_;
  float laidOutWidth_ = -1, laidOutHeight_ = -1;
  int laidOutLanguage_ = -1;  // the catalogue's generation
};

}  // namespace eng
