#include "platform/io/data_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace eng {
namespace {

std::string ErrorOf(std::string_view text) {
  try {
    DataValue::Parse(text, "t.json");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

TEST(DataReaderStrict, RefusesWhatStrictJsonRefuses) {
  const char* bad[] = {"nan", "[NaN]", "inf", "-inf", "[Infinity]", "01", "[-01]", "1.", ".5", "[1.e5]",
                       "1e", "1e+", "-", "+1", "[1e400]", "\"a\tb\"", "\"a\nb\"", "\"\\x\"",
                       "\"\\u12\"", "\"\\ud800\"", "\"\\udc00x\"", "[1,]", "{\"a\":1,}", "tru", "[true false]", "0x10"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ErrorOf(text).empty());
  }
  const char* good[] = {"0", "-0", "1.5e-3", "1E+2", "[ 1 ,\t2 ]", "\"\\u00e9\\ud83d\\ude00\\/\\b\"", "{}", "[]"};
  for (const char* text : good) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf(text), "");
  }
  EXPECT_EQ(DataValue::Parse("\"\\u00e9\\ud83d\\ude00\"", "t").AsString(), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(DataReaderStrict, DeepNestingIsAnErrorNotAStackOverflow) {
  std::string ok(DataValue::kMaxDepth, '[');
  ok += std::string(DataValue::kMaxDepth, ']');
  EXPECT_EQ(ErrorOf(ok), "");
  for (size_t depth : {size_t(DataValue::kMaxDepth) + 2, size_t(100000)}) {
    std::string deep(depth, '[');
    deep += std::string(depth, ']');
    EXPECT_NE(ErrorOf(deep).find("nesting deeper"), std::string::npos);
    std::string objects;
    for (size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    EXPECT_NE(ErrorOf(objects).find("nesting deeper"), std::string::npos);
  }
}

// Ranged accessors name the file, the key, the value and the range; out-of-range numbers never
// reach a cast.
TEST(DataReaderStrict, RangedAccessorsNameFileKeyAndValue) {
  const DataValue d = DataValue::Parse(
      R"({"width": -3.5, "count": 1e10, "big": 1e300, "half": 2.5, "list": [1, 2, 3], "t": 1700000000000})",
      "map.json");
  try {
    d["width"].AsFloat(0.5f, 20);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "map.json: width is -3.5, outside [0.5, 20]");
  }
  try {
    d["count"].AsInt(1, 64);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "map.json: count is 1e+10, outside [1, 64]");
  }
  EXPECT_THROW(d["count"].AsInt(), std::runtime_error);
  EXPECT_THROW(d["big"].AsFloat(), std::runtime_error);
  EXPECT_THROW(d["big"].AsInt64(), std::runtime_error);
  EXPECT_THROW(d["half"].AsInt(), std::runtime_error);
  EXPECT_EQ(d["t"].AsInt64(), 1700000000000);
  EXPECT_EQ(d["half"].AsFloat(0, 3), 2.5f);
  EXPECT_EQ(d["list"].Size(3), 3u);
  try {
    d["list"].Size(2);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "map.json: list has 3 items, more than 2");
  }
}

// What the game writes as JSON text reads back as the same text, whatever it holds.
TEST(JsonString, ReadsBackAsTheSameText) {
  for (const std::string& text : {std::string(""), std::string("plain"), std::string("a \"quoted\" \\ path"),
                                 std::string("line\nbreak\ttab\r"), std::string("\x01\x1f", 2),
                                 std::string("VIRUVERIVEV \xe3\x83\x89\xe3\x83\xbc\xe3\x83\x8a\xe3\x83\x84")}) {
    const DataValue v = DataValue::Parse("{\"t\": " + JsonString(text) + "}", "test");
    EXPECT_EQ(v["t"].AsString(), text);
  }
}

}  // namespace
}  // namespace eng
