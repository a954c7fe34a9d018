#pragma once

#include <cstdint>

namespace vandrell {

// The generator's own random numbers (splitmix64): the same seed gives the same city on every
// run, whatever the engine's shared generator is doing.
class PlanRandom {
 public:
  explicit PlanRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float a, float b) { return a + (b - a) * Value(); }
  // [a, b); b <= a gives a.
  int Range(int a, int b) {
    return b <= a ? a : a + static_cast<int>(Next() % static_cast<uint64_t>(b - a));
  }
  bool Chance(float p) { return Value() < p; }
  // An independent stream for one part of the city, so adding trees never moves buildings.
  PlanRandom Fork(uint64_t salt) const {
    return PlanRandom(state_ ^ (salt * 0xD1B54A32D192ED03ull));
  }

 private:
  uint64_t state_;
};

}  // namespace vandrell
