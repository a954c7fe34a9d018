#pragma once

#include <string>

// The one place numbers become text, so every screen writes them alike.
namespace eng {

// Comma groups, no decimals: "1,234,567", "-1,234", "0".
std::string ThousandsText(long long value);
// The default text of a float: the shortest digits (at most 7 significant) that read back as the
// same float, no trailing zeros; exponent form when the decimal exponent is >= 7 or <= -5
// ("1.234568E+07", "1E-05"); "NaN", "Infinity", "-Infinity". Negative zero reads "0".
std::string FloatText(float value);
// Exactly decimals digits after the point, rounded as printf rounds (to nearest on the exact
// binary value, so 0.125 -> "0.12"); a result that rounds to zero never carries a minus sign.
std::string FixedText(double value, int decimals);
// Plain decimal: "-42".
std::string IntText(long long value);

}  // namespace eng
