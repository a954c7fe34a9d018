#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/mathf.h"

// Building blocks of the synthesiser; each works on float samples in [-1, 1].
namespace eng::synth {

inline constexpr float kTwoPi = 2.0f * Mathf::PI;

// White noise from a fixed seed, so every run makes the same sounds.
class Noise {
 public:
  explicit Noise(uint32_t seed = 12345) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass; cutoff in hertz.
class LowPass {
 public:
  float Process(float x, float cutoffHz, float rate) {
    const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

// Phase accumulator, so frequency may change every sample without clicks.
class Oscillator {
 public:
  // Advances by one sample; returns the phase in [0, 1).
  float Step(float frequencyHz, float rate) {
    const float p = phase_;
    phase_ += frequencyHz / rate;
    phase_ -= std::floor(phase_);
    return p;
  }

 private:
  float phase_ = 0;
};

inline float Sine(float phase) { return std::sin(kTwoPi * phase); }
inline float Saw(float phase) { return 2.0f * phase - 1.0f; }
inline float Square(float phase, float duty = 0.5f) { return phase < duty ? 1.0f : -1.0f; }

// Attack, then exponential decay: a struck or burst sound. Times in seconds.
inline float Strike(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Fades the first and last few milliseconds so one-shots start and end at silence.
inline void Taper(std::vector<float>& s, int rate, float seconds = 0.005f) {
  const int n = std::min(static_cast<int>(seconds * rate), static_cast<int>(s.size()) / 2);
  for (int i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / n;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

// Blends the tail into the head so a looping buffer repeats without a seam.
inline void LoopCrossfade(std::vector<float>& s, int overlap) {
  if (overlap <= 0 || static_cast<size_t>(overlap) * 2 > s.size()) return;
  const size_t n = s.size() - overlap;
  for (int i = 0; i < overlap; ++i) {
    const float t = static_cast<float>(i) / overlap;
    s[i] = s[i] * t + s[n + i] * (1.0f - t);
  }
  s.resize(n);
}

}  // namespace eng::synth
