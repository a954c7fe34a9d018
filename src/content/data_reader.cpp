#include "content/data_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vandrell {

class DataParser {
 public:
  DataParser(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

  DataValue ParseDocument() {
    DataValue root = ParseValue(source_ + ":");
    SkipSpace();
    if (pos_ != text_.size()) Fail("trailing characters");
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view what) const {
    throw std::runtime_error(source_ + ": " + std::string(what) + " at byte " +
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

  DataValue ParseValue(const std::string& path) {
    SkipSpace();
    if (pos_ >= text_.size()) Fail("unexpected end");
    DataValue v;
    v.path_ = path;
    const char c = text_[pos_];
    if (c == '{') {
      ParseObject(v);
    } else if (c == '[') {
      ParseArray(v);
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

  void ParseObject(DataValue& v) {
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
      v.items_.push_back(ParseValue(v.path_ + (v.path_.back() == ':' ? " " : ".") + key));
      v.keys_.push_back(std::move(key));
    } while (Consume(','));
    Expect('}');
  }

  void ParseArray(DataValue& v) {
    v.kind_ = DataValue::Kind::Array;
    Expect('[');
    if (Consume(']')) return;
    do {
      v.items_.push_back(ParseValue(v.path_ + "[" + std::to_string(v.items_.size()) + "]"));
    } while (Consume(','));
    Expect(']');
  }

  std::string ParseString() {
    ++pos_;
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\') {
        if (pos_ >= text_.size()) break;
        const char e = text_[pos_++];
        switch (e) {
          case 'n':
            out += '\n';
            break;
          case 't':
            out += '\t';
            break;
          case '"':
          case '\\':
          case '/':
            out += e;
            break;
          default:
            Fail("unsupported escape");
        }
      } else {
        out += c;
      }
    }
    if (pos_ >= text_.size()) Fail("unterminated string");
    ++pos_;
    return out;
  }

  double ParseNumber() {
    const char* begin = text_.data() + pos_;
    double value = 0.0;
    auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), value);
    if (ec != std::errc() || end == begin) Fail("expected a value");
    pos_ += static_cast<size_t>(end - begin);
    return value;
  }

  std::string_view text_;
  std::string source_;
  size_t pos_ = 0;
};

DataValue DataValue::Parse(std::string_view text, std::string source) {
  return DataParser(text, std::move(source)).ParseDocument();
}

DataValue DataValue::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path.filename().string());
}

void DataValue::Fail(std::string_view what) const {
  throw std::runtime_error(path_ + " " + std::string(what));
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

double DataValue::AsNumber() const {
  if (kind_ != Kind::Number) Fail("is not a number");
  return number_;
}

int DataValue::AsInt() const {
  const double n = AsNumber();
  if (n != std::floor(n)) Fail("is not a whole number");
  return static_cast<int>(n);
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

}  // namespace vandrell
