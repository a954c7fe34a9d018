#include "yardstick.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vandrell::bench {
namespace {

constexpr size_t kPoints = 8192;  // 96 KiB of points
constexpr int kPasses = 32;
constexpr size_t kSorted = 16384;

struct Point {
  float x, y, z;
};

}  // namespace

double YardstickMilliseconds() {
  static std::vector<Point> points = [] {
    std::vector<Point> p(kPoints);
    uint32_t s = 12345;
    for (Point& q : p) {
      s = s * 1664525u + 1013904223u;
      q = {float(s % 1000) * 0.01f, float((s >> 10) % 1000) * 0.01f, float((s >> 20) % 1000) * 0.01f};
    }
    return p;
  }();
  static std::vector<uint32_t> keys(kSorted);
  const auto start = std::chrono::steady_clock::now();
  float sum = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    const Point axis{0.3f + float(pass) * 0.01f, 0.5f, 0.8f};
    for (const Point& p : points) {
      const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) + 1e-3f;
      sum += (p.x * axis.x + p.y * axis.y + p.z * axis.z) / length;
    }
  }
  uint32_t s = 777;
  for (uint32_t& k : keys) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    k = s;
  }
  std::sort(keys.begin(), keys.end());
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(keys.data());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vandrell::bench
