// What the text stack makes of the scripts our translations use: shaping, order, faces,
// wrapping, and the markup across them, down to the drawn pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/render/image.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/ui/soft_raster.h"
#include "platform/ui/ui_fixture.h"

namespace eng {
namespace {

const FontLibrary& Fonts() {
  static auto fonts = FontLibrary::Shared(ContentFolder());
  return *fonts;
}

TextBlock Lay(const std::string& text, float maxWidth = 0) {
  TextSettings settings;
  settings.fontSize = 30;
  settings.maxWidth = maxWidth;
  return LayOutText(ParseMarkup(text), settings, Fonts());
}

std::vector<uint32_t> GlyphIds(const TextBlock& b) {
  std::vector<uint32_t> ids;
  for (const PlacedGlyph& g : b.glyphs) ids.push_back(g.glyph);
  return ids;
}

const PlacedGlyph& Rightmost(const TextBlock& b) {
  return *std::max_element(b.glyphs.begin(), b.glyphs.end(),
                           [](const PlacedGlyph& a, const PlacedGlyph& c) { return a.x < c.x; });
}

// Labels lay texts out into kept blocks through kept work lists: whatever was laid out before
// (longer, right to left, several lines, shrunk), a text must come out as a fresh layout does.
TEST(ShapingTest, LayingOutIntoAKeptBlockGivesWhatAFreshLayoutGives) {
  const char* texts[] = {"GO ガレージ", "[b]WHEELIE[/b] x2\nسلام [FF0000]عليكم[-] 42", "88 MPH", "AB ١٢ CD",
                         ":credit: 1,000", "ثم GO", "", "7"};
  TextSettings settings;
  settings.fontSize = 30;
  settings.maxWidth = 120;
  TextBlock kept;
  for (int shrink = 0; shrink < 2; ++shrink) {
    for (const char* text : texts) {
      const std::vector<TextSpan> spans = ParseMarkup(text);
      TextBlock fresh;
      if (shrink) {
        fresh = LayOutShrinkToFit(spans, settings, 40, Fonts());
        LayOutShrinkToFit(spans, settings, 40, Fonts(), kept);
      } else {
        fresh = LayOutText(spans, settings, Fonts());
        LayOutText(spans, settings, Fonts(), kept);
      }
      ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << text;
      for (size_t i = 0; i < kept.glyphs.size(); ++i) {
        const PlacedGlyph& a = kept.glyphs[i];
        const PlacedGlyph& b = fresh.glyphs[i];
        EXPECT_TRUE(a.codepoint == b.codepoint && a.face == b.face && a.glyph == b.glyph && a.symbol == b.symbol &&
                    a.size == b.size && a.x == b.x && a.baseline == b.baseline && a.advance == b.advance &&
                    a.color == b.color)
            << text << ", glyph " << i;
      }
      EXPECT_EQ(kept.width, fresh.width) << text;
      EXPECT_EQ(kept.height, fresh.height) << text;
      EXPECT_EQ(kept.fontSize, fresh.fontSize) << text;
      EXPECT_EQ(kept.lineCount, fresh.lineCount) << text;
      EXPECT_EQ(kept.brokeWord, fresh.brokeWord) << text;
    }
  }
}

TEST(ShapingTest, ArabicJoinsItsLettersInItsOwnFaceAndRunsRightToLeft) {
  const TextBlock word = Lay("سلام");  // seen, lam, alef, meem
  const TextBlock alone = Lay("س");
  ASSERT_FALSE(word.glyphs.empty());
  const FontFace* latin = Fonts().chain(FontStyle::Regular).primary();
  for (const PlacedGlyph& g : word.glyphs) {
    EXPECT_NE(g.face, latin) << "Arabic letters come from the Arabic face";
    EXPECT_NE(g.glyph, 0u) << "no missing-glyph boxes";
  }
  EXPECT_LT(word.glyphs.size(), 4u) << "lam and alef become one ligature";
  EXPECT_EQ(Rightmost(word).codepoint, U'س') << "the first letter stands on the right";
  EXPECT_NE(Rightmost(word).glyph, alone.glyphs[0].glyph) << "its initial form, joined to the next";
}

TEST(ShapingTest, JapaneseFallsBackToTheCjkFaceAndLatinStaysInDejaVu) {
  const TextBlock mixed = Lay("GO ガレージ");
  const FontFace* latin = Fonts().chain(FontStyle::Regular).primary();
  ASSERT_EQ(mixed.glyphs.size(), 7u);
  EXPECT_EQ(mixed.glyphs[0].face, latin);
  for (size_t i = 3; i < mixed.glyphs.size(); ++i) {
    EXPECT_NE(mixed.glyphs[i].face, latin) << i;
    EXPECT_NE(mixed.glyphs[i].glyph, 0u) << i;
  }
  const TextBlock bold = Lay("[b]ガレージ[/b]");
  EXPECT_NE(bold.glyphs[0].face, mixed.glyphs[3].face) << "bold has its own CJK face";
}

TEST(ShapingTest, MixedDirectionsAreShownInDisplayOrder) {
  struct Case {
    std::string text;
    std::u32string leftToRight;  // first character of each glyph, as seen from the left
  };
  const Case cases[] = {
      {"A بج B", U"A جب B"},           // a right-to-left word inside a left-to-right line
      {"بج 12", U"12 جب"},             // numbers keep their own order in an Arabic line
      // The logical brackets swap places; each is drawn mirrored (below), so it reads "(A)".
      {"بج (A) د", U"د )A( جب"},
  };
  for (const Case& c : cases) {
    TextBlock b = Lay(c.text);
    std::sort(b.glyphs.begin(), b.glyphs.end(), [](auto& a, auto& d) { return a.x < d.x; });
    std::u32string seen;
    for (const PlacedGlyph& g : b.glyphs) seen += static_cast<char32_t>(g.codepoint);
    EXPECT_EQ(seen, c.leftToRight) << c.text;
  }
  const TextBlock arabic = Lay("بج (A) د"), latin = Lay("()");
  auto glyphOf = [](const TextBlock& b, char32_t c) {
    return std::find_if(b.glyphs.begin(), b.glyphs.end(), [&](auto& g) { return g.codepoint == c; })->glyph;
  };
  EXPECT_EQ(glyphOf(arabic, U'('), glyphOf(latin, U')'));
}

TEST(ShapingTest, AColourChangeInsideAnArabicWordKeepsItJoined) {
  const TextBlock plain = Lay("سلام");
  const TextBlock marked = Lay("[FFFF00]سل[-]ام");
  EXPECT_EQ(GlyphIds(marked), GlyphIds(plain));
  const PlacedGlyph& first = Rightmost(marked);
  EXPECT_EQ(first.color, Color(1, 1, 0, 1));
  for (const PlacedGlyph& g : marked.glyphs) {
    if (g.codepoint == U'م') {
      EXPECT_EQ(g.color, Color::white);
    }
  }
}

TEST(ShapingTest, JapaneseWrapsBetweenCharactersButNeverBeforeAClosingMark) {
  const std::string text = "ガソリンがなくなりました。しばらくお待ちください。";
  const TextBlock one = Lay(text);
  ASSERT_EQ(one.lineCount, 1);
  for (float width : {one.width / 2, one.width / 3, one.width / 5}) {
    const TextBlock wrapped = Lay(text, width);
    EXPECT_GT(wrapped.lineCount, 1) << width;
    EXPECT_LE(wrapped.width, width + 0.01f) << width;
    float lineStart = -1;
    for (const PlacedGlyph& g : wrapped.glyphs) {
      const bool opensLine = g.x < 0.5f && g.baseline > lineStart + 1;
      if (opensLine) lineStart = g.baseline;
      EXPECT_FALSE(opensLine && (g.codepoint == U'。' || g.codepoint == U'ー')) << width;
    }
  }
}

TEST(ShapingTest, ShrinkingKeepsWordsWholeAndSplitsOnlyAWordTooLongForAnySize) {
  TextSettings settings;
  settings.fontSize = 30;
  const float oneLine = Lay("STEUERUNG").width;
  settings.maxWidth = oneLine * 0.7f;
  // Two lines of height: a split word would fit at the full size, but a smaller whole one wins.
  const TextBlock shrunk = LayOutShrinkToFit(ParseMarkup("STEUERUNG"), settings, 30 * 1.2f * 2, Fonts());
  EXPECT_FALSE(shrunk.brokeWord);
  EXPECT_EQ(shrunk.lineCount, 1);
  EXPECT_LT(shrunk.fontSize, 30);
  settings.maxWidth = 0.5f;  // narrower than a letter at size 1: split rather than lost
  const TextBlock split = LayOutShrinkToFit(ParseMarkup("AB"), settings, 1000, Fonts());
  EXPECT_TRUE(split.brokeWord);
  EXPECT_EQ(split.glyphs.size(), 2u);
}

TEST(ShapingTest, ARightToLeftParagraphStartsAtTheRight) {
  TextSettings settings;
  settings.fontSize = 30;
  settings.maxWidth = 600;
  settings.alignment = TextAlignment::Left;
  const TextBlock arabic = LayOutText(ParseMarkup("سلام"), settings, Fonts());
  EXPECT_NEAR(Rightmost(arabic).x + Rightmost(arabic).advance, 600, 1);
  const TextBlock latin = LayOutText(ParseMarkup("GO"), settings, Fonts());
  EXPECT_LT(latin.glyphs[0].x, 1);
}

// The drawn frame: a label's markup in Arabic and in Japanese, yellow where the markup says.
class MarkupPixelsTest : public UiFixture {
 protected:
  Image Draw(const std::string& text, const std::string& file) {
    UiLabel& label = Add<UiLabel>("label", {0, 0}, {600, 80});
    label.SetFontSize(60);
    label.SetAlignment(TextAlignment::Center);
    label.SetText(text);
    Frame();
    Image shot = RasteriseDraw2D(1280, 720, {0, 0, 0, 255});
    Png::Write(std::string(VANDRELL_TEXT_TEST_OUTPUT) + "/" + file, shot);
    return shot;
  }
  // Mean x of the pixels that pass, in the label's band; -1 when none does.
  template <typename Fn>
  static float MeanX(const Image& image, Fn&& test) {
    double sum = 0;
    int n = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 300; x < 980; ++x)
        if (test(image.GetPixel(x, y))) sum += x, ++n;
    return n > 50 ? static_cast<float>(sum / n) : -1;
  }
  static bool Yellow(Color32 c) { return c.r > 180 && c.g > 180 && c.b < 90; }
  static bool White(Color32 c) { return c.r > 180 && c.g > 180 && c.b > 180; }
};

TEST_F(MarkupPixelsTest, ArabicColourStartsOnTheRight) {
  const Image shot = Draw("[FFFF00]سلام[-] [b]كاش[/b] 25[sup]+[/sup]", "markup_arabic.png");
  const float yellow = MeanX(shot, Yellow), white = MeanX(shot, White);
  ASSERT_GT(yellow, 0);
  ASSERT_GT(white, 0);
  EXPECT_GT(yellow, white) << "the first (yellow) word reads first, from the right";
}

TEST_F(MarkupPixelsTest, JapaneseColourStartsOnTheLeft) {
  const Image shot = Draw("[FFFF00]ガレージ[-]へ[b]行く[/b]:credit:", "markup_japanese.png");
  const float yellow = MeanX(shot, Yellow), white = MeanX(shot, White);
  ASSERT_GT(yellow, 0);
  ASSERT_GT(white, 0);
  EXPECT_LT(yellow, white);
}

}  // namespace
}  // namespace eng
