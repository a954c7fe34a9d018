#include "platform/math/color.h"

#include <cstdio>

namespace eng {
namespace {

std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::string Color::ToHex(Color c, bool withAlpha) {
  const Color32 c32(c);
  char text[9];
  if (withAlpha) {
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c32.r, c32.g, c32.b, c32.a);
  } else {
    std::snprintf(text, sizeof text, "%02X%02X%02X", c32.r, c32.g, c32.b);
  }
  return text;
}

}  // namespace eng
