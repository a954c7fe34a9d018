#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/vector3.h"

namespace eng {

// One playing sound as the device sees it. Positions are in our world (left-handed, metres).
struct VoiceSettings {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool positional = false;
  Vector3 position;
  float minDistance = 1;
  float maxDistance = 500;
};

// A sound backend: OpenAL on a real or loopback device, or nothing at all.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void Start(int voice, AudioClip& clip, const VoiceSettings& settings) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Apply(int voice, const VoiceSettings& settings) = 0;
  // True once a voice that does not loop has played to its end. realSeconds is the frame's
  // real time, for backends that keep time themselves.
  virtual bool Finished(int voice, float realSeconds) = 0;
  virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
  // Loopback devices render on demand: interleaved stereo floats. Others give nothing.
  virtual std::vector<float> Render(int frames) { (void)frames; return {}; }
};

std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// Null when no device opens (the caller then uses the null device).
std::unique_ptr<AudioDevice> MakeOpenAlDevice();
// Renders only when asked, at the given rate, faster than real time (tests).
std::unique_ptr<AudioDevice> MakeOpenAlLoopbackDevice(int sampleRate);

}  // namespace eng
