#include "platform/math/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace eng {
namespace {

TEST(NumberText, FloatDefaultText) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& k : {Case{0, "0"},
                        {-0.0f, "0"},
                        {1, "1"},
                        {-1, "-1"},
                        {0.1f, "0.1"},
                        {1.5f, "1.5"},
                        {100, "100"},
                        {1234567, "1234567"},
                        {9999999, "9999999"},
                        {12345678, "1.234568E+07"},
                        {10000000, "1E+07"},
                        {0.00001f, "1E-05"},
                        {0.0001f, "0.0001"},
                        {-2.5e-6f, "-2.5E-06"},
                        {3.14159274f, "3.141593"},
                        {0.3f, "0.3"},
                        {1.0f / 3.0f, "0.3333333"},
                        {123.456f, "123.456"},
                        {-1e-10f, "-1E-10"},
                        {3.4028235e38f, "3.402823E+38"},
                        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                        {std::numeric_limits<float>::infinity(), "Infinity"},
                        {-std::numeric_limits<float>::infinity(), "-Infinity"}}) {
    EXPECT_EQ(FloatText(k.value), k.text);
  }
}

TEST(NumberText, Thousands) {
  struct Case {
    long long value;
    const char* text;
  };
  for (const Case& k : {Case{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {1234567, "1,234,567"},
                        {-1234, "-1,234"},
                        {-999, "-999"},
                        {-100000, "-100,000"},
                        {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"}}) {
    EXPECT_EQ(ThousandsText(k.value), k.text);
  }
}

TEST(NumberText, FixedAndInt) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  for (const Case& k : {Case{1.5, 2, "1.50"},
                        {2.345, 1, "2.3"},
                        {-0.001, 2, "0.00"},
                        {-1.25, 1, "-1.2"},
                        {12.5, 0, "12"},
                        {3.14159, 3, "3.142"},
                        {7, -1, "7"}}) {
    EXPECT_EQ(FixedText(k.value, k.decimals), k.text) << k.value;
  }
  EXPECT_EQ(IntText(-42), "-42");
  EXPECT_EQ(IntText(0), "0");
}

}  // namespace
}  // namespace eng
