/*
 * Turns label markup into a flat list of styled spans in a single pass over the bytes. Run tries
 * line breaks, tags and the credit token at each position and appends whatever is left as text.
 * Tags produce no span themselves: they change the parser's bold, superscript and colour state,
 * which Styled copies into the spans made afterwards.
 */
#include "platform/text/text_markup.h"

#include <cctype>
#include <optional>

namespace eng {
namespace {

constexpr std::string_view kCreditToken = ":credit:";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative char values, which UTF-8
    // bytes can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// True for an empty string, so the caller checks the length as well.
bool IsHex(std::string_view s) {
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

class MarkupParser {
 public:
  MarkupParser(std::vector<TextSpan>& spans, std::vector<Color>& colors) : spans_(spans), colors_(colors) {
    // Clearing here lets callers pass lists kept from an earlier parse; colours left open there
    // don't carry over.
    spans_.clear();
    colors_.clear();
  }
  void Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\n') {
        Break();
        ++i;
      } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        Break();
        i += 2;
      } else if (c == '[' && TryTag(text, i)) {
        // TryTag advanced i past the tag.
      } else if (c == ':' && text.substr(i, kCreditToken.size()) == kCreditToken) {
        Symbol(kCreditSymbolSprite);
        i += kCreditToken.size();
      } else {
        Append(c);
        ++i;
      }
    }
  }

 private:
  // Applies the tag at text[i] when it is one of ours; returns false for plain brackets.
  bool TryTag(std::string_view text, size_t& i) {
    size_t close = text.find(']', i + 1);
    // On false i is unchanged, so Run appends just the bracket and goes on with the next
    // character. In "[[b]" the first bracket is therefore text and "[b]" still turns bold on.
    if (close == std::string_view::npos) return false;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    if (tag == "-") {
      // With no colour open the tag has no effect, but it is still consumed and not shown.
      if (!colors_.empty()) colors_.pop_back();
    } else if (EqualsIgnoreCase(tag, "b")) {
      bold_ = true;
    } else if (EqualsIgnoreCase(tag, "/b")) {
      bold_ = false;
    } else if (EqualsIgnoreCase(tag, "sup")) {
      superscript_ = true;
    } else if (EqualsIgnoreCase(tag, "/sup")) {
      superscript_ = false;
    } else if ((tag.size() == 6 || tag.size() == 8) && IsHex(tag)) {
      Color c = *Color::FromHex(tag);
      // Six digits keep the alpha of the colour they sit in.
      if (tag.size() == 6) c.a = CurrentColor().a;
      colors_.push_back(c);
    } else {
      return false;
    }
    i = close + 1;
    return true;
  }

  Color CurrentColor() const { return colors_.empty() ? Color::white : colors_.back(); }

  TextSpan Styled(TextSpanKind kind) const {
    TextSpan s;
    s.kind = kind;
    s.color = CurrentColor();
    s.bold = bold_;
    s.superscript = superscript_;
    return s;
  }

  void Append(char c) {
    TextSpan style = Styled(TextSpanKind::Text);
    // Styles are compared when a character arrives, not when a tag is read, so "a[b][/b]c" stays
    // one span "ac". A break or symbol in between starts a new span. The bytes of a multi-byte
    // character stay together, since no tag can match inside one.
    if (!spans_.empty()) {
      TextSpan& last = spans_.back();
      if (last.kind == TextSpanKind::Text && last.color == style.color && last.bold == style.bold &&
          last.superscript == style.superscript) {
        last.text.push_back(c);
        return;
      }
    }
    style.text.push_back(c);
    spans_.push_back(std::move(style));
  }

  // Breaks are never merged: two newlines in a row give two spans, which the layout shows as an
  // empty line.
  void Break() { spans_.push_back(Styled(TextSpanKind::LineBreak)); }

  void Symbol(std::string_view name) {
    TextSpan s = Styled(TextSpanKind::Symbol);
    s.text = name;
    spans_.push_back(std::move(s));
  }

  std::vector<TextSpan>& spans_;
  std::vector<Color>& colors_;  // the open colours, innermost last
  bool bold_ = false;
  bool superscript_ = false;
};

}  // namespace

std::vector<TextSpan> ParseMarkup(std::string_view text) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors;
  MarkupParser(spans, colors).Run(text);
  return spans;
}

void ParseMarkup(std::string_view text, std::vector<TextSpan>& spans) {
  static std::vector<Color> colors;  // kept, main thread only
  MarkupParser(spans, colors).Run(text);
}

}  // namespace eng
