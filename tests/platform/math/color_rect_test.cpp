#include <gtest/gtest.h>

#include "math_expect.h"

namespace eng {
namespace {

TEST(Color, HexParsesSixAndEightDigitsAndRejectsTheRest) {
  struct Case {
    const char* hex;
    std::optional<Color32> expected;
  };
  for (const Case& k : {Case{"FFFF00", Color32(255, 255, 0, 255)},
                        {"#ff8000", Color32(255, 128, 0, 255)},
                        {"00000080", Color32(0, 0, 0, 128)},
                        {"12AbEf", Color32(0x12, 0xAB, 0xEF)},
                        {"FFF", std::nullopt},
                        {"FFFF0G", std::nullopt},
                        {"", std::nullopt},
                        {"FFFF000", std::nullopt},
                        {"#", std::nullopt}}) {
    const std::optional<Color> parsed = Color::FromHex(k.hex);
    ASSERT_EQ(parsed.has_value(), k.expected.has_value()) << k.hex;
    if (parsed) {
      EXPECT_EQ(Color32(*parsed), *k.expected) << k.hex;
    }
  }
  EXPECT_EQ(Color::ToHex(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(Color::ToHex(Color::clear, true), "00000000");
  EXPECT_EQ(Color::ToHex(*Color::FromHex("12ABEF34"), true), "12ABEF34");
}

TEST(Color, ConversionsClampAndLerpClamps) {
  EXPECT_EQ(Color32(Color(2, -1, 0.5f, 1)), Color32(255, 0, 128, 255));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2), Color::white);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::gray, Color::grey);
  EXPECT_EQ(Color(Color32(255, 0, 0, 255)), Color::red);
}

TEST(Rect, ContainsIsHalfOpenAndTouchingDoesNotOverlap) {
  const Rect r(0, 0, 10, 5);
  EXPECT_EQ(r.xMax(), 10);
  EXPECT_EQ(r.center(), Vector2(5, 2.5f));
  struct Case {
    Vector2 point;
    bool inside;
  };
  for (const Case& k : {Case{{0, 0}, true},
                        {{9.99f, 4.99f}, true},
                        {{10, 2}, false},
                        {{5, 5}, false},
                        {{-0.01f, 2}, false}}) {
    EXPECT_EQ(r.Contains(k.point), k.inside) << k.point.x << "," << k.point.y;
  }
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
  EXPECT_EQ(IntVector2(1, 2) + IntVector2(3, 4), IntVector2(4, 6));
}

}  // namespace
}  // namespace eng
