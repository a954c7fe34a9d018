#include "platform/desktop/app_icon.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

struct Rgb {
  float r, g, b;
};

struct Point {
  float x, y;
};

// Signed distances in the unit square (y down); negative inside.
float RoundedBox(Point p, Point centre, Point half, float radius) {
  const float qx = std::abs(p.x - centre.x) - half.x + radius;
  const float qy = std::abs(p.y - centre.y) - half.y + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(Point p, Point a, Point b, float halfWidth) {
  const float abx = b.x - a.x, aby = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
  return std::hypot(p.x - a.x - t * abx, p.y - a.y - t * aby) - halfWidth;
}

float Ring(Point p, Point centre, float radius, float halfWidth) {
  return std::abs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) - halfWidth;
}

constexpr Rgb kNavyTop{0.13f, 0.22f, 0.50f};
constexpr Rgb kNavyBottom{0.05f, 0.09f, 0.26f};
constexpr Rgb kRed{0.90f, 0.20f, 0.20f};
constexpr Rgb kBlue{0.20f, 0.55f, 1.00f};
constexpr Rgb kWhite{0.96f, 0.97f, 1.00f};
constexpr Rgb kGold{0.98f, 0.78f, 0.12f};
constexpr Rgb kSteel{0.70f, 0.74f, 0.82f};
constexpr Rgb kDark{0.06f, 0.07f, 0.12f};

// The colour and coverage (0 or 1) of one sample; later shapes paint over earlier ones.
void Sample(Point p, Rgb& colour, float& alpha) {
  alpha = 0;
  if (RoundedBox(p, {0.5f, 0.5f}, {0.46f, 0.46f}, 0.18f) > 0) return;
  alpha = 1;
  const float t = std::clamp((p.y - 0.04f) / 0.92f, 0.0f, 1.0f);
  colour = {kNavyTop.r + (kNavyBottom.r - kNavyTop.r) * t, kNavyTop.g + (kNavyBottom.g - kNavyTop.g) * t,
            kNavyTop.b + (kNavyBottom.b - kNavyTop.b) * t};
  if (RoundedBox(p, {0.39f, 0.22f}, {0.11f, 0.055f}, 0.05f) < 0) colour = kRed;
  if (RoundedBox(p, {0.61f, 0.22f}, {0.11f, 0.055f}, 0.05f) < 0) colour = kBlue;
  const Point rear{0.28f, 0.70f}, front{0.73f, 0.70f};
  if (Segment(p, rear, {0.42f, 0.52f}, 0.04f) < 0) colour = kGold;
  if (Segment(p, {0.66f, 0.40f}, front, 0.032f) < 0) colour = kSteel;
  if (RoundedBox(p, {0.52f, 0.55f}, {0.15f, 0.085f}, 0.07f) < 0) colour = kGold;
  if (Segment(p, {0.33f, 0.455f}, {0.47f, 0.455f}, 0.035f) < 0) colour = kDark;
  if (Segment(p, {0.61f, 0.37f}, {0.71f, 0.39f}, 0.025f) < 0) colour = kDark;
  if (std::hypot(p.x - 0.69f, p.y - 0.48f) < 0.035f) colour = kWhite;
  if (Ring(p, rear, 0.13f, 0.04f) < 0 || Ring(p, front, 0.13f, 0.04f) < 0) colour = kWhite;
  if (std::hypot(p.x - rear.x, p.y - rear.y) < 0.03f || std::hypot(p.x - front.x, p.y - front.y) < 0.03f) {
    colour = kSteel;
  }
}

}  // namespace

Image DrawAppIcon(int size) {
  constexpr int kSamples = 4;  // per axis
  Image image;
  image.width = image.height = std::max(size, 1);
  image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      float r = 0, g = 0, b = 0, coverage = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{(float(x) + (float(sx) + 0.5f) / kSamples) / float(image.width),
                        (float(y) + (float(sy) + 0.5f) / kSamples) / float(image.height)};
          Rgb colour{};
          float alpha = 0;
          Sample(p, colour, alpha);
          r += colour.r * alpha;
          g += colour.g * alpha;
          b += colour.b * alpha;
          coverage += alpha;
        }
      }
      uint8_t* pixel = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
      // Straight (not premultiplied) alpha, as PNG files and SDL surfaces hold it.
      const float inside = std::max(coverage, 1e-6f);
      pixel[0] = uint8_t(std::lround(255.0f * r / inside));
      pixel[1] = uint8_t(std::lround(255.0f * g / inside));
      pixel[2] = uint8_t(std::lround(255.0f * b / inside));
      pixel[3] = uint8_t(std::lround(255.0f * coverage / (kSamples * kSamples)));
    }
  }
  return image;
}

}  // namespace eng
