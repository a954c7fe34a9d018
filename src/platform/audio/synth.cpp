#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/audio/synth_voices.h"
#include "platform/core/log.h"

namespace eng {

namespace {

using namespace synth;
using Samples = std::vector<float>;
constexpr float kRate = static_cast<float>(Synth::kSampleRate);
// Loops are made this much longer, then their tail is blended into their head.
constexpr float kLoopOverlap = 0.05f;  // seconds
constexpr float kPeak = 0.8f;          // loudest sample after normalising

Samples Blank(float seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// An engine layer: a pulse at the firing frequency with harmonics and a little roughness.
// The length holds a whole number of cycles, so the loop is seamless.
Samples EngineLayer(float firingHz, float brightness, uint32_t seed) {
  Samples s = Blank(1.0f + kLoopOverlap);
  Noise noise(seed);
  LowPass rough, tone;
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float p = osc.Step(firingHz, kRate);
    float v = 0.55f * Saw(p) + 0.35f * Square(p, 0.3f) + 0.25f * Sine(p * 2.0f);
    v = tone.Process(v, 300.0f + 2500.0f * brightness, kRate);
    v += 0.15f * rough.Process(noise.Next(), 400.0f, kRate);
    s[i] = v;
  }
  return s;
}

Samples Nitro() {
  Samples s = Blank(1.0f + kLoopOverlap);
  Noise noise(7);
  LowPass low, lower;
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = noise.Next();
    // Band of hiss: white minus its low part, plus a roar under it.
    const float hiss = n - low.Process(n, 1500.0f, kRate);
    s[i] = 0.6f * hiss + 0.5f * lower.Process(n, 200.0f, kRate);
  }
  return s;
}

Samples GearChange() {
  Samples s = Blank(0.25f);
  Noise noise(3);
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    const float click = noise.Next() * Strike(t, 0.001f, 0.01f);
    const float whine = Sine(osc.Step(900.0f - 1600.0f * t, kRate)) * Strike(t, 0.005f, 0.08f);
    s[i] = 0.7f * click + 0.4f * whine;
  }
  return s;
}

Samples Burst(float seconds, float cutoffHz, float decay, float thumpHz, uint32_t seed) {
  Samples s = Blank(seconds);
  Noise noise(seed);
  LowPass filter;
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    const float body = filter.Process(noise.Next(), cutoffHz, kRate);
    const float thump = thumpHz > 0 ? Sine(osc.Step(thumpHz * (1.0f - 0.5f * t / seconds), kRate)) : 0.0f;
    s[i] = (1.2f * body + 0.6f * thump) * Strike(t, 0.002f, decay);
  }
  return s;
}

Samples Crash() {
  Samples s = Burst(1.0f, 6000.0f, 0.25f, 70.0f, 11);
  // Metal ringing over the burst.
  const float partials[] = {523.0f, 1187.0f, 1731.0f, 2617.0f};
  for (float f : partials) {
    Oscillator osc;
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.08f * Sine(osc.Step(f, kRate)) * Strike(i / kRate, 0.001f, 0.3f);
  }
  return s;
}

Samples Splash() {
  Samples s = Blank(0.8f);
  Noise noise(5);
  LowPass filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    s[i] = 1.5f * filter.Process(noise.Next(), 4000.0f * std::exp(-t * 4.0f) + 300.0f, kRate) * Strike(t, 0.01f, 0.25f);
  }
  return s;
}

Samples Horn() {
  Samples s = Blank(0.6f);
  Oscillator a, b;
  LowPass filter;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    const float env = std::min(t / 0.02f, 1.0f) * std::min((0.6f - t) / 0.05f, 1.0f);
    const float v = Square(a.Step(370.0f, kRate)) + Square(b.Step(466.0f, kRate));
    s[i] = 0.35f * filter.Process(v, 2000.0f, kRate) * env;
  }
  return s;
}

Samples Beep() {
  Samples s = Blank(0.15f);
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    s[i] = 0.5f * Sine(osc.Step(1046.5f, kRate)) * std::min(t / 0.005f, 1.0f) * std::exp(-t / 0.08f);
  }
  return s;
}

// Wail: the pitch rises and falls once per loop, so the loop is seamless.
Samples Siren() {
  Samples s = Blank(2.0f + kLoopOverlap);
  Oscillator osc;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = i / kRate;
    const float f = 950.0f - 350.0f * std::cos(kTwoPi * t / 2.0f);
    const float p = osc.Step(f, kRate);
    s[i] = 0.4f * (0.7f * Sine(p) + 0.3f * Square(p));
  }
  return s;
}

Samples Skid() {
  Samples s = Blank(1.0f + kLoopOverlap);
  Noise noise(9);
  LowPass low, band;
  Oscillator squeal, wobble;
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = noise.Next();
    const float hiss = band.Process(n - low.Process(n, 900.0f, kRate), 3000.0f, kRate);
    const float f = 1100.0f + 60.0f * Sine(wobble.Step(7.0f, kRate));
    s[i] = 0.8f * hiss + 0.25f * Sine(squeal.Step(f, kRate));
  }
  return s;
}

Samples GroundRolling() {
  Samples s = Blank(1.0f + kLoopOverlap);
  Noise noise(13);
  LowPass a, b;
  for (size_t i = 0; i < s.size(); ++i) s[i] = 3.0f * b.Process(a.Process(noise.Next(), 250.0f, kRate), 120.0f, kRate);
  return s;
}

// Eight seconds at 120 beats a minute: a bass line and an arpeggio over four chords.
Samples MenuMusic() {
  const float beat = 0.5f;
  Samples s = Blank(16 * beat + kLoopOverlap);
  const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};  // A, F, C, G
  const float chordSteps[3] = {1.0f, 1.2599f, 1.4983f};      // root, third, fifth (equal temperament)
  for (int bar = 0; bar < 4; ++bar) {
    for (int step = 0; step < 8; ++step) {
      const float start = (bar * 8 + step) * beat / 2;
      const float lead = roots[bar] * 4.0f * chordSteps[step % 3] * (step >= 6 ? 2.0f : 1.0f);
      const float bass = roots[bar] * (step % 2 ? 2.0f : 1.0f);
      Oscillator leadOsc, bassOsc;
      const size_t first = static_cast<size_t>(start * kRate);
      const size_t count = static_cast<size_t>(beat / 2 * kRate);
      for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        const float t = i / kRate;
        s[first + i] += 0.18f * Square(leadOsc.Step(lead, kRate), 0.25f) * Strike(t, 0.005f, 0.12f);
        s[first + i] += 0.3f * Saw(bassOsc.Step(bass, kRate)) * Strike(t, 0.01f, 0.2f);
      }
    }
  }
  return s;
}

const std::map<std::string, std::function<Samples()>, std::less<>>& Generators() {
  static const std::map<std::string, std::function<Samples()>, std::less<>> generators = {
      {"engine_idle", [] { return EngineLayer(40.0f, 0.1f, 1); }},
      {"engine_low", [] { return EngineLayer(60.0f, 0.3f, 2); }},
      {"engine_high", [] { return EngineLayer(90.0f, 0.7f, 3); }},
      {"nitro", Nitro},
      {"gear_change", GearChange},
      {"low_crash", [] { return Burst(0.6f, 500.0f, 0.15f, 55.0f, 17); }},
      {"crash", Crash},
      {"splash", Splash},
      {"horn", Horn},
      {"beep", Beep},
      {"siren", Siren},
      {"impact_hard", [] { return Burst(0.35f, 2500.0f, 0.08f, 80.0f, 19); }},
      {"impact_light", [] { return Burst(0.15f, 5000.0f, 0.03f, 0.0f, 23); }},
      {"skid", Skid},
      {"ground_rolling", GroundRolling},
      {"menu_music", MenuMusic},
  };
  return generators;
}

const std::vector<std::string> kLoops = {"engine_idle", "engine_low", "engine_high", "nitro",
                                         "siren", "skid", "ground_rolling", "menu_music"};

AudioClipPtr ToClip(std::string name, Samples s, bool normalise) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  // Every game sound gets the same headroom; the game sets relative loudness by volume.
  const float gain = normalise && peak > 0 ? kPeak / peak : 1.0f;
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::clamp(s[i] * gain, -1.0f, 1.0f) * 32767.0f);
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), 1, Synth::kSampleRate);
}

}  // namespace

AudioClipPtr Synth::MakeClip(std::string_view name) {
  auto it = Generators().find(name);
  if (it == Generators().end()) {
    Log::Error("No synthesised sound named " + std::string(name));
    return nullptr;
  }
  Samples s = it->second();
  if (std::find(kLoops.begin(), kLoops.end(), name) == kLoops.end()) {
    Taper(s, kSampleRate);
  } else {
    LoopCrossfade(s, static_cast<int>(kLoopOverlap * kRate));
  }
  return ToClip(std::string(name), std::move(s), true);
}

const std::vector<std::string>& Synth::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, generator] : Generators()) out.push_back(name);
    return out;
  }();
  return names;
}

AudioClipPtr Synth::Tone(float frequencyHz, float seconds, float amplitude) {
  Samples s = Blank(seconds);
  Oscillator osc;
  for (float& v : s) v = amplitude * Sine(osc.Step(frequencyHz, kRate));
  return ToClip("tone", std::move(s), false);
}

}  // namespace eng
