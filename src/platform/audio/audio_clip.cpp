#include "platform/audio/audio_clip.h"

#include <algorithm>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)) {}

}  // namespace eng
