#include <unordered_map>

#include "platform/audio/audio_device.h"

namespace eng {

namespace {

// Keeps time for each voice so isPlaying still ends when a clip would have ended.
class NullAudioDevice final : public AudioDevice {
 public:
  int CreateVoice() override {
    voices_[next_] = {};
    return next_++;
  }
  void DestroyVoice(int voice) override { voices_.erase(voice); }
  void Start(int voice, AudioClip& clip, const VoiceSettings& settings) override {
    voices_[voice] = {clip.length(), 0.0f, settings.pitch, settings.loop, true};
  }
  void Pause(int voice) override { voices_[voice].running = false; }
  void Resume(int voice) override { voices_[voice].running = true; }
  void Stop(int voice) override { voices_[voice].running = false; }
  void Apply(int voice, const VoiceSettings& settings) override {
    voices_[voice].pitch = settings.pitch;
    voices_[voice].loop = settings.loop;
  }
  bool Finished(int voice, float realSeconds) override {
    Voice& v = voices_[voice];
    if (!v.running) return false;
    v.played += realSeconds * v.pitch;
    return !v.loop && v.played >= v.length;
  }
  void SetListener(const Vector3&, const Vector3&, const Vector3&) override {}

 private:
  struct Voice {
    float length = 0;  // seconds
    float played = 0;  // seconds of the clip
    float pitch = 1;
    bool loop = false;
    bool running = false;
  };
  std::unordered_map<int, Voice> voices_;
  int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

}  // namespace eng
