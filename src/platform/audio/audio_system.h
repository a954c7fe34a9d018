#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_runtime.h"

namespace eng {

enum class AudioOutput {
  Default,   // the system's sound device, or silence (logged once) when none opens
  Null,      // no sound at all (headless runs and CI)
  Loopback,  // rendered on request, for tests
};

// Carries every enabled AudioSource to the sound device once a frame, after rendering.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(AudioOutput output, int loopbackRate = 44100);
  ~AudioSystem() override;

  static AudioSystem* Current();

  void EndOfFrame() override;
  // Loopback only: the next frames of sound, interleaved stereo floats in [-1, 1].
  std::vector<float> RenderLoopback(int frames) { return device_->Render(frames); }
  bool hasSoundDevice() const { return realDevice_; }

 private:
  struct VoiceEntry {
    Ref<AudioSource> owner;
    int voice = 0;
    uint64_t startedSerial = 0;
    bool paused = false;
    bool running = false;
  };
  using VoiceMap = std::unordered_map<const AudioSource*, VoiceEntry>;
  void Sync(AudioSource& source, VoiceEntry& entry, float realSeconds);
  // A new source's entry and voice, taken from the kept ones when there are any.
  VoiceMap::iterator Join(AudioSource& source);
  // The voice goes silent and idle, its entry spare; returns the next entry.
  VoiceMap::iterator Leave(VoiceMap::iterator it);
  int TakeVoice();

  std::unique_ptr<AudioDevice> device_;
  bool realDevice_ = false;
  VoiceMap voices_;
  // Voices of sources that went away, stopped, and their map nodes: a sound starting near the
  // rider reuses them, so it costs the device and the heap nothing.
  std::vector<int> idleVoices_;
  std::vector<VoiceMap::node_type> spareEntries_;
};

}  // namespace eng
