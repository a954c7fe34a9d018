#include "platform/io/data_reader.h"

#include "platform/core/utf8.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace eng {

namespace {

// Shortest text that reads back as the same number, for messages.
std::string NumberText(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "[minimum, maximum]", built by appends (gcc 12 misreports a chain of + as overlapping).
std::string RangeText(const std::string& minimum, const std::string& maximum) {
  std::string text = "[";
  text.append(minimum).append(", ").append(maximum).append("]");
  return text;
}

}  // namespace

class DataParser {
 public:
  DataParser(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

  DataValue ParseDocument() {
    DataValue root = ParseValue(source_ + ":", 0);
    SkipSpace();
    if (pos_ != text_.size()) Fail("trailing characters");
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw DataError(source_ + ": " + std::string(what) + " at byte " +
                             std::to_string(pos_));
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }

  bool Consume(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  void Expect(char c) {
    if (!Consume(c)) Fail(std::string("expected '") + c + "'");
  }

  bool ConsumeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  DataValue ParseValue(const std::string& path, int depth) {
    SkipSpace();
    if (pos_ >= text_.size()) Fail("unexpected end");
    if (depth > DataValue::kMaxDepth) Fail("nesting deeper than " + std::to_string(DataValue::kMaxDepth) + " levels");
    DataValue v;
    v.path_ = path;
    const char c = text_[pos_];
    if (c == '{') {
      ParseObject(v, depth);
    } else if (c == '[') {
      ParseArray(v, depth);
    } else if (c == '"') {
      v.kind_ = DataValue::Kind::String;
      v.string_ = ParseString();
    } else if (ConsumeWord("true")) {
      v.kind_ = DataValue::Kind::Bool;
      v.bool_ = true;
    } else if (ConsumeWord("false")) {
      v.kind_ = DataValue::Kind::Bool;
    } else if (ConsumeWord("null")) {
      v.kind_ = DataValue::Kind::Null;
    } else {
      v.kind_ = DataValue::Kind::Number;
      v.number_ = ParseNumber();
    }
    return v;
  }

  void ParseObject(DataValue& v, int depth) {
    v.kind_ = DataValue::Kind::Object;
    Expect('{');
    if (Consume('}')) return;
    do {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected a key");
      std::string key = ParseString();
      if (v.index_.count(key)) Fail("duplicate key '" + key + "'");
      Expect(':');
      v.index_.emplace(key, v.items_.size());
      v.items_.push_back(ParseValue(v.path_ + (v.path_.back() == ':' ? " " : ".") + key, depth + 1));
      v.keys_.push_back(std::move(key));
    } while (Consume(','));
    Expect('}');
  }

  void ParseArray(DataValue& v, int depth) {
    v.kind_ = DataValue::Kind::Array;
    Expect('[');
    if (Consume(']')) return;
    do {
      v.items_.push_back(ParseValue(v.path_ + "[" + std::to_string(v.items_.size()) + "]", depth + 1));
    } while (Consume(','));
    Expect(']');
  }

  std::string ParseString() {
    ++pos_;
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      const char c = text_[pos_++];
      if (static_cast<unsigned char>(c) < 0x20) {
        --pos_;
        Fail("raw control character in a text");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'u': AppendUtf8(out, char32_t(CodePoint())); break;
        default: Fail("unsupported escape");
      }
    }
    if (pos_ >= text_.size()) Fail("unterminated string");
    ++pos_;
    return out;
  }

  unsigned Hex4() {
    if (text_.size() - pos_ < 4) Fail("short \\u escape");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      value <<= 4;
      if (IsDigit(h)) value |= unsigned(h - '0');
      else if (h >= 'a' && h <= 'f') value |= unsigned(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') value |= unsigned(h - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return value;
  }

  // After "\u": one code point, joining a surrogate pair.
  unsigned CodePoint() {
    unsigned first = Hex4();
    if (first >= 0xDC00 && first <= 0xDFFF) Fail("lone low surrogate");
    if (first < 0xD800 || first > 0xDBFF) return first;
    if (text_.substr(pos_, 2) != "\\u") Fail("lone high surrogate");
    pos_ += 2;
    unsigned second = Hex4();
    if (second < 0xDC00 || second > 0xDFFF) Fail("lone high surrogate");
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }


  // JSON's number grammar exactly: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, finite.
  double ParseNumber() {
    const size_t start = pos_;
    auto digits = [&] {
      const size_t from = pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      return pos_ - from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("expected a value");
    if (text_[pos_] == '0') {
      ++pos_;
      if (pos_ < text_.size() && IsDigit(text_[pos_])) Fail("number with a leading zero");
    } else {
      digits();
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) Fail("number without digits after its point");
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) Fail("number without digits in its exponent");
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    if (ec != std::errc() || end != text_.data() + pos_ || !std::isfinite(value)) {
      pos_ = start;
      Fail("number out of range");
    }
    return value;
  }

  std::string_view text_;
  std::string source_;
  size_t pos_ = 0;
};

DataValue DataValue::Parse(std::string_view text, std::string source) {
  return DataParser(text, std::move(source)).ParseDocument();
}

std::string DataValue::ReadFileText(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw DataError(path.string() + ": cannot be read (no such file)");
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw DataError(path.string() + ": cannot be read (" + error.message() + ")");
  if (size > kMaxFileBytes) {
    throw DataError(path.string() + ": " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a data file may hold");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string() + ": cannot be read");
  // Read no further than the cap, should the file grow while it is read.
  std::string text(size_t(size), '\0');
  in.read(text.data(), std::streamsize(size));
  text.resize(size_t(in.gcount()));
  if (in.bad()) throw DataError(path.string() + ": cannot be read");
  return text;
}

DataValue DataValue::ReadFile(const std::filesystem::path& path) {
  return Parse(ReadFileText(path), path.filename().string());
}

void DataValue::Fail(std::string_view what) const {
  throw DataError(path_ + " " + std::string(what));
}

bool DataValue::Has(std::string_view key) const {
  return kind_ == Kind::Object && index_.find(key) != index_.end();
}

const DataValue& DataValue::operator[](std::string_view key) const {
  if (kind_ != Kind::Object) Fail("is not an object");
  auto it = index_.find(key);
  if (it == index_.end()) Fail("has no key '" + std::string(key) + "'");
  return items_[it->second];
}

const DataValue& DataValue::operator[](size_t index) const {
  if (kind_ != Kind::Array) Fail("is not a list");
  if (index >= items_.size()) Fail("has no item " + std::to_string(index));
  return items_[index];
}

size_t DataValue::size() const {
  if (kind_ != Kind::Array && kind_ != Kind::Object) Fail("is not a list");
  return items_.size();
}

const std::vector<std::string>& DataValue::keys() const {
  if (kind_ != Kind::Object) Fail("is not an object");
  return keys_;
}

void DataValue::OutOfRange(std::string_view range) const {
  std::string what = "is ";
  what.append(NumberText(number_)).append(", outside ").append(range);
  Fail(what);
}

double DataValue::AsNumber() const {
  if (kind_ != Kind::Number) Fail("is not a number");
  return number_;
}

double DataValue::AsNumber(double minimum, double maximum) const {
  const double n = AsNumber();
  if (!(n >= minimum && n <= maximum)) OutOfRange(RangeText(NumberText(minimum), NumberText(maximum)));
  return n;
}

float DataValue::AsFloat() const {
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(AsNumber(-kMax, kMax));
}

float DataValue::AsFloat(float minimum, float maximum) const {
  return static_cast<float>(AsNumber(minimum, maximum));
}

int64_t DataValue::AsInt64(int64_t minimum, int64_t maximum) const {
  const double n = AsNumber();
  if (n != std::floor(n)) Fail("is not a whole number");
  // Compared as doubles before the cast, so a huge value never reaches the conversion.
  if (!(n >= double(minimum) && n <= double(maximum)) || n >= 9223372036854775808.0)
    OutOfRange(RangeText(std::to_string(minimum), std::to_string(maximum)));
  return static_cast<int64_t>(n);
}

int64_t DataValue::AsInt64() const {
  return AsInt64(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

int DataValue::AsInt(int minimum, int maximum) const { return static_cast<int>(AsInt64(minimum, maximum)); }

int DataValue::AsInt() const { return AsInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }

size_t DataValue::Size(size_t maxLength) const {
  const size_t n = size();
  if (n > maxLength) Fail("has " + std::to_string(n) + " items, more than " + std::to_string(maxLength));
  return n;
}

bool DataValue::AsBool() const {
  if (kind_ != Kind::Bool) Fail("is not true or false");
  return bool_;
}

const std::string& DataValue::AsString() const {
  if (kind_ != Kind::String) Fail("is not a text");
  return string_;
}

std::vector<int> DataValue::AsIntList() const {
  if (kind_ != Kind::Array) Fail("is not a list");
  std::vector<int> out;
  for (const auto& item : items_) out.push_back(item.AsInt());
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace eng
