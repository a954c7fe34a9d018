#pragma once

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace vandrell {

// Builds one JSON object's text, fields in the order added.
class JsonFields {
 public:
  JsonFields& Add(std::string_view key, std::string_view text);
  JsonFields& Add(std::string_view key, const char* text) {
    return Add(key, std::string_view(text));
  }
  JsonFields& Add(std::string_view key, double number);
  JsonFields& Add(std::string_view key, int number) { return AddRaw(key, std::to_string(number)); }
  JsonFields& Add(std::string_view key, long long number) {
    return AddRaw(key, std::to_string(number));
  }
  JsonFields& Add(std::string_view key, bool value) {
    return AddRaw(key, value ? "true" : "false");
  }
  JsonFields& Add(std::string_view key, Vector3 position);
  // A value already in JSON (an array or object).
  JsonFields& AddRaw(std::string_view key, std::string_view json);
  std::string Text() const { return "{" + body_ + "}"; }

  static std::string Quote(std::string_view text);
  static std::string Number(double number);

 private:
  std::string body_;
};

}  // namespace vandrell
