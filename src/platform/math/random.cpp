#include "platform/math/random.h"

#include <cmath>
#include <random>

namespace eng::Random {
namespace {

constexpr std::uint32_t kSeedMultiplier = 1812433253u;

State Seeded(std::uint32_t seed) {
  State s;
  s.s0 = seed;
  s.s1 = s.s0 * kSeedMultiplier + 1u;
  s.s2 = s.s1 * kSeedMultiplier + 1u;
  s.s3 = s.s2 * kSeedMultiplier + 1u;
  return s;
}

State& Current() {
  static State state = Seeded(std::random_device{}());
  return state;
}

std::uint32_t NextUInt() {
  State& s = Current();
  const std::uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

}  // namespace

void InitState(int seed) {
  Current() = Seeded(static_cast<std::uint32_t>(seed));
}

State state() {
  return Current();
}

void SetState(State state) {
  Current() = state;
}

int Range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(NextUInt() % span));
}

float Range(float a, float b) {
  const float t = value();
  // Written as a weighted sum so t = 0 and t = 1 land exactly on a and b.
  return a * (1.0f - t) + b * t;
}

float value() {
  constexpr std::uint32_t kMantissaMask = 0x7FFFFFu;
  return static_cast<float>(NextUInt() & kMantissaMask) / static_cast<float>(kMantissaMask);
}

Vector3 insideUnitSphere() {
  for (;;) {
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    // Too short a sample has no reliable direction.
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

Quaternion rotation() {
  // Shoemake's uniform sampling of unit quaternions.
  const float u1 = value();
  const float a = 2.0f * Mathf::PI * value();
  const float b = 2.0f * Mathf::PI * value();
  const float low = std::sqrt(1.0f - u1);
  const float high = std::sqrt(u1);
  return {low * std::sin(a), low * std::cos(a), high * std::sin(b), high * std::cos(b)};
}

}  // namespace eng::Random
