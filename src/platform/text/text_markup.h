#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace eng {

enum class TextSpanKind { Text, LineBreak, Symbol };

// One run of text in a single style, as the markup parser hands it to the layout.
struct TextSpan {
  TextSpanKind kind = TextSpanKind::Text;
  std::string text;          // UTF-8 for Text; the symbol's sprite name for Symbol
  Color color = Color::white;  // multiplied by the label's own colour when drawn
  bool bold = false;
  bool superscript = false;
};

// The sprite drawn for ":credit:".
inline constexpr std::string_view kCreditSymbolSprite = "credit";

// Label markup: "[RRGGBB]" or "[RRGGBBAA]" starts a colour and "[-]" returns to the enclosing
// one; "[sup]".."[/sup]" and "[b]".."[/b]" (tags in either case); ":credit:" becomes the credit
// symbol; a newline (or the two characters backslash and n) breaks the line. Colour, bold and
// superscript are independent, so "[b]..[-]..[/B]" closes in any order. Anything else in
// brackets is plain text. Neighbouring runs of one style are merged.
std::vector<TextSpan> ParseMarkup(std::string_view text);
// The same into a kept list (main thread only): short span texts then cost no allocation.
void ParseMarkup(std::string_view text, std::vector<TextSpan>& spans);

}  // namespace eng
