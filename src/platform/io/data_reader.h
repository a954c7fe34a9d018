#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A data file or answer that cannot be used: unreadable, too large, not strict JSON, or a value
// its reader refuses. The message names the file; a program given bad content ends with it.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read-only tree of a data file in strict JSON (no NaN or infinity, no leading zeros or bare
// decimal points, no raw control characters in texts, at most kMaxDepth levels of nesting).
// The accessors throw std::runtime_error naming the file, the key and the value, so a loader
// fails loudly on a missing key, a wrong type or a value outside its range instead of running
// on a default. Also used for answers from our servers, so damage never reaches undefined
// behaviour: numbers outside a type's range fail instead of being cast.
class DataValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };
  static constexpr int kMaxDepth = 64;
  // Our largest content file is some tens of kilobytes; the tree costs over a hundred bytes per
  // byte read, so a file past this is refused by its size before any of it is read.
  static constexpr uintmax_t kMaxFileBytes = 4u << 20;

  static DataValue Parse(std::string_view text, std::string source);
  static DataValue ReadFile(const std::filesystem::path& path);
  // A content file's text, its size checked first; throws DataError.
  static std::string ReadFileText(const std::filesystem::path& path);

  Kind kind() const { return kind_; }
  bool Has(std::string_view key) const;
  const DataValue& operator[](std::string_view key) const;
  const DataValue& operator[](size_t index) const;
  size_t size() const;
  const std::vector<std::string>& keys() const;  // object keys in file order

  double AsNumber() const;
  float AsFloat() const;  // within the range of float
  int AsInt() const;      // a whole number within the range of int
  int64_t AsInt64() const;
  // The same, and within [minimum, maximum]; the message names the range.
  double AsNumber(double minimum, double maximum) const;
  float AsFloat(float minimum, float maximum) const;
  int AsInt(int minimum, int maximum) const;
  int64_t AsInt64(int64_t minimum, int64_t maximum) const;
  // A list of at most maxLength items.
  size_t Size(size_t maxLength) const;
  bool AsBool() const;
  const std::string& AsString() const;
  std::vector<int> AsIntList() const;

 private:
  friend class DataParser;
  [[noreturn]] void Fail(std::string_view what) const;
  [[noreturn]] void OutOfRange(std::string_view range) const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0.0;
  std::string string_;
  std::vector<DataValue> items_;
  std::vector<std::string> keys_;
  std::map<std::string, size_t, std::less<>> index_;
  std::string path_;  // "file: a.b[2]", for messages
};

// A text as a JSON string literal that Parse reads back as the same text: quotes, backslashes
// and control characters escaped, everything else (UTF-8 included) as it is.
std::string JsonString(std::string_view text);

}  // namespace eng
