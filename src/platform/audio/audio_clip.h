#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// PCM sound data: 16-bit samples, interleaved by channel.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // samples per second per channel
  int sampleCount() const { return static_cast<int>(samples_.size()) / channels_; }  // per channel
  float length() const { return static_cast<float>(sampleCount()) / frequency_; }    // seconds

  // The sound device's copy (an OpenAL buffer), made on first play; backendDevice names the
  // device it belongs to, so a clip outliving one device is uploaded again to the next.
  uint32_t backendBuffer = 0;
  uint64_t backendDevice = 0;

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int channels_;
  int frequency_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace eng
