#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vandrell {

// A read-only tree of the game's data files (strict JSON). The accessors throw
// std::runtime_error naming the file and the key, so a loader fails loudly on a missing key or
// a wrong type instead of running on a default.
class DataValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  static DataValue Parse(std::string_view text, std::string source);
  static DataValue ReadFile(const std::filesystem::path& path);

  Kind kind() const { return kind_; }
  bool Has(std::string_view key) const;
  const DataValue& operator[](std::string_view key) const;
  const DataValue& operator[](size_t index) const;
  size_t size() const;
  const std::vector<std::string>& keys() const;  // object keys in file order

  double AsNumber() const;
  float AsFloat() const { return static_cast<float>(AsNumber()); }
  int AsInt() const;
  bool AsBool() const;
  const std::string& AsString() const;
  std::vector<int> AsIntList() const;

 private:
  friend class DataParser;
  [[noreturn]] void Fail(std::string_view what) const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0.0;
  std::string string_;
  std::vector<DataValue> items_;
  std::vector<std::string> keys_;
  std::map<std::string, size_t, std::less<>> index_;
  std::string path_;  // "file: a.b[2]", for messages
};

}  // namespace vandrell
