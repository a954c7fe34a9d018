#pragma once

#include <string>
#include <vector>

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
    if (field == value) return;
    field = std::move(value);
    ForgetLayouts();
  }
  // The slots stay with their room; only what they hold is forgotten.
  void ForgetLayouts() {
    keptCount_ = 0;
    shown_ = -1;
    nextReplaced_ = 0;
  }
  // Called when the text changes: a label whose text changes gets all its slots at once.
  void MakeSlots();
  // Lays out when the text, settings or width changed; resizes for the free overflows.
  const TextBlock* Process();
  // The kept layout of the current text, laid out now when none is kept.
  const TextBlock& LayoutOfText();

  // A label whose text changes often (a speedometer) comes back to the same few texts: their
  // layouts are kept under the current settings, so showing one again allocates nothing. The
  // slots are made, with room for texts like the first, at the label's first change of text,
  // so a text shown for the first time is laid out into room that is already there.
  struct KeptLayout {
    std::string text;
    TextBlock block;
  };
  static constexpr size_t kKeptLayouts = 48;

  std::string text_;
  float fontSize_ = 24;  // UI units
  TextAlignment alignment_ = TextAlignment::Left;
  TextOverflow overflow_ = TextOverflow::Shrink;
  float lineSpacing_ = 1.2f;
  std::vector<KeptLayout> layouts_;  // slots; the first keptCount_ hold layouts
  size_t keptCount_ = 0;
  int shown_ = -1;           // the layout of text_ in layouts_, -1 when not looked up yet
  size_t nextReplaced_ = 0;  // once every slot is taken, the slot a new text takes
  float laidOutWidth_ = -1, laidOutHeight_ = -1;
  int laidOutLanguage_ = -1;  // the catalogue's generation
};

}  // namespace eng
