/*
 * Holds colours in two forms, float channels for arithmetic and bytes for storage, and converts
 * between them. Byte to float is implicit because it loses no information; float to byte clamps
 * and rounds, so it has to be asked for by name. The arithmetic works on the float form, treats
 * alpha like the other channels and clamps nothing, so results may leave [0, 1] until they are
 * turned into bytes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/mathf.h"

namespace eng {

struct Color32;

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  // Only declared here, because Color is still incomplete inside its own body; the constexpr
  // definitions follow Color32.
  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  // A t outside [0, 1] extrapolates: 0.2 to 0.6 at t = 1.5 gives 0.8.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // "RRGGBB" or "RRGGBBAA", an optional leading '#', either letter case; nullopt otherwise.
  static std::optional<Color> FromHex(std::string_view hex);
  // Upper-case "RRGGBB" (withAlpha: "RRGGBBAA"), no '#'.
  static std::string ToHex(Color c, bool withAlpha = false);

  // The weights add up to 1, so white gives 1 and pure green 0.587. Alpha plays no part.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  // Alpha is summed too: two opaque colours give alpha 2.
  friend constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  // Channel by channel (tinting).
  friend constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  // Fades as well as darkens: white * 0.5f has alpha 0.5.
  friend constexpr Color operator*(Color x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
  }
  friend constexpr Color operator*(float d, Color x) { return x * d; }
  friend constexpr Color operator/(Color x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
  }
  // Exact comparison with no tolerance. A Color32 compared with a Color also lands here, widened
  // to floats: byte 128 becomes about 0.50196 and so differs from 0.5f.
  friend constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

// 8-bit RGBA, as textures and hex strings hold colours.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
      : r(r), g(g), b(b), a(a) {}
  // Each channel clamped to [0, 1], scaled to 255 and rounded (halves to even).
  explicit Color32(Color c);

  // Dividing by 255 rather than 256 makes byte 255 exactly 1.0f.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  constexpr operator Color() const { return ToColor(); }

  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The engine's yellow is a warm one, not (1, 1, 0): content tuned against it.
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace eng
