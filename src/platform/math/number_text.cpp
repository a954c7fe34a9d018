/*
 * Turns numbers into text. FloatText deals with NaN, infinities and zero first, has ShortestDigits
 * split the magnitude into digits and a decimal exponent, then lets that exponent choose between
 * PlainForm and ExponentForm. The helpers see magnitudes only; the sign is added by the caller.
 * The digit handling expects '.' as the decimal point, as in the C locale.
 */
#include "platform/math/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace eng {
namespace {

constexpr int kFloatMaxDigits = 7;
// Plain decimal from 1E-04 up to 9999999; outside that the exponent form.
constexpr int kPlainMinExponent = -4;
constexpr int kPlainMaxExponent = kFloatMaxDigits - 1;

// The value is digits with a point after the first one, times ten to the exponent: 0.0125 is "125"
// with exponent -2.
struct Decimal {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent = 0;    // decimal exponent of the first digit
};

// The fewest significant digits (up to 7) that read back as the same float; 7 when none do.
Decimal ShortestDigits(float magnitude) {
  char text[32];
  for (int digits = 1; digits <= kFloatMaxDigits; ++digits) {
    // The precision counts digits after the point, hence one less than the significant digits
    // wanted.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(magnitude));
    // 0.1f stops at one digit. 16777216 would need eight, so it ends at seven as 1.677722E+07.
    if (digits == kFloatMaxDigits || std::strtof(text, nullptr) == magnitude) break;
  }
  const std::string_view s(text);
  const std::size_t e = s.find('e');
  Decimal d;
  for (char c : s.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = std::atoi(text + e + 1);
  return d;
}

std::string ExponentForm(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
  char exponent[16];
  // The sign is written separately so that %02d pads the bare digits: 7 gives "E+07", -5 gives
  // "E-05".
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return out.append(exponent);
}

std::string PlainForm(const Decimal& d) {
  std::string out;
  if (d.exponent < 0) {
    // "125" with exponent -2 needs one zero after the point: "0.0125".
    out.append("0.").append(static_cast<std::size_t>(-d.exponent - 1), '0').append(d.digits);
    return out;
  }
  // Exponent 2 means three integer digits, so "15" is padded to "150"; with exponent 1, "125"
  // splits into "12.5".
  const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= integerDigits) {
    out.append(d.digits).append(integerDigits - d.digits.size(), '0');
    return out;
  }
  out.append(d.digits, 0, integerDigits).append(".").append(d.digits, integerDigits);
  return out;
}

}  // namespace

std::string ThousandsText(long long value) {
  // Unsigned magnitude so the most negative value has one too.
  const auto bits = static_cast<unsigned long long>(value);
  const unsigned long long magnitude = value < 0 ? 0ull - bits : bits;
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains; i > 0 stops "123456" from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";
  const Decimal d = ShortestDigits(std::fabs(value));
  const bool plain = d.exponent >= kPlainMinExponent && d.exponent <= kPlainMaxExponent;
  std::string out = value < 0.0f ? "-" : "";
  return out.append(plain ? PlainForm(d) : ExponentForm(d));
}

std::string FixedText(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  // The first pass only measures. The buffer has one extra char for the terminator, popped after
  // the second pass.
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
  out.pop_back();
  // With two decimals -0.004 prints as "-0.00" and loses its sign; "-0.05" contains a 5 and keeps
  // it.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::string IntText(long long value) {
  return std::to_string(value);
}

}  // namespace eng
