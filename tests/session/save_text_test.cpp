#include <gtest/gtest.h>

#include <set>

#include "session/save_text.h"
#include "session/text_codec.h"

namespace vandrell {
namespace {

// Which positions a scramble touches, for texts of the lengths around the step changes.
TEST(SaveTextTest, ScrambleTouchesEveryKthPosition) {
  struct Case {
    size_t length;
    size_t step;
    size_t lastTouched;
  };
  for (Case c : {Case{499, 1, 498}, Case{500, 1, 499}, Case{1000, 2, 998}, Case{1499, 2, 1496}}) {
    std::u16string text(c.length, u'A');
    SaveText::Scramble(text, std::u16string(14, u'\x01'), 500);
    std::set<size_t> touched;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != u'A') touched.insert(i);
    SCOPED_TRACE(c.length);
    EXPECT_EQ(touched.size(), c.lastTouched / c.step + 1);
    EXPECT_EQ(*touched.rbegin(), c.lastTouched);
    for (size_t p : touched) EXPECT_EQ(p % c.step, 0u);
  }
}

TEST(SaveTextTest, UrlEscapingKeepsOnlyTheSafeCharacters) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"a Z9", "a+Z9"}, Case{"-_.~()*", "-_.~()*"}, Case{"@&;:<>=?", "%40%26%3b%3a%3c%3e%3d%3f"},
                        Case{"\"'/\\!#%+", "%22%27%2f%5c%21%23%25%2b"}, Case{"$,{}|^[]`", "%24%2c%7b%7d%7c%5e%5b%5d%60"},
                        Case{"\x01\x7f\xc3\xa9", "%01%7f%c3%a9"}}) {
    EXPECT_EQ(TextCodec::UrlEscape(c.in), c.out);
    EXPECT_EQ(TextCodec::UrlUnescape(c.out), c.in);
  }
}

TEST(SaveTextTest, EncodeDecodeRoundTripsAndRejectsGarbage) {
  std::vector<uint8_t> bytes(256, 0);
  for (size_t i = 0; i < bytes.size(); i += 7) bytes[i] = uint8_t(i * 31);
  std::u16string key = u"Vr7#kQ2mZ@x9L\u00e9";
  std::string stored = SaveText::Encode(bytes, key, 500);
  EXPECT_EQ(SaveText::Decode(stored, key, 500), bytes);
  EXPECT_TRUE(SaveText::Decode("", key, 500).empty());
  EXPECT_THROW(SaveText::Decode("not a record!", key, 500), TextCodec::DecodeError);
}

}  // namespace
}  // namespace vandrell
