#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace eng {

// The game's sounds, made at start-up from oscillators and noise (no sound files). Loops
// ("engine_idle", "engine_low", "engine_high", "nitro", "siren", "skid", "ground_rolling",
// "menu_music") end where they begin, so they repeat without a click.
class Synth {
 public:
  static constexpr int kSampleRate = 44100;  // samples per second

  // Null, with a logged error, for a name not in ClipNames().
  static AudioClipPtr MakeClip(std::string_view name);
  static const std::vector<std::string>& ClipNames();
  // A pure sine, for tests and calibration.
  static AudioClipPtr Tone(float frequencyHz, float seconds, float amplitude = 0.5f);
};

}  // namespace eng
