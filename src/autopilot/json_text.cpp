/*
 * Turns each value into JSON text and appends it to one growing body through AddRaw, which alone
 * places the separators.
 */
#include "autopilot/json_text.h"

#include <cmath>
#include <cstdio>

namespace vandrell {

std::string JsonFields::Quote(std::string_view text) { return JsonString(text); }

std::string JsonFields::Number(double number) {
  // JSON has no NaN or infinity, so either one is written as 0.
  if (!std::isfinite(number)) return "0";
  char text[32];
  // Six significant digits: 1234567 becomes 1.23457e+06, so whole numbers have their own
  // overloads.
  std::snprintf(text, sizeof text, "%.6g", number);
  return text;
}

JsonFields& JsonFields::AddRaw(std::string_view key, std::string_view json) {
  if (!body_.empty()) body_ += ", ";
  body_ += Quote(key);
  body_ += ": ";
  body_ += json;
  return *this;
}

JsonFields& JsonFields::Add(std::string_view key, std::string_view text) {
  return AddRaw(key, Quote(text));
}
JsonFields& JsonFields::Add(std::string_view key, double number) {
  return AddRaw(key, Number(number));
}

JsonFields& JsonFields::Add(std::string_view key, Vector3 position) {
  return AddRaw(
      key, std::string("[").append(Number(position.x)) + ", " + Number(position.y) + ", " + Number(position.z) + "]");
}

}  // namespace vandrell
