#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/scene.h"

namespace eng {

// Plays a clip from its object's position. The audio system carries the settings to the sound
// device once per frame; isPlaying turns false when a clip that does not loop has ended.
class AudioSource final : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip(std::move(clip)) {}
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.0f;        // 0..1 gain
  float pitch = 1.0f;         // playback-rate factor
  bool loop = false;
  float spatialBlend = 0.0f;  // 0 = flat (2-D), above 0 = placed in the world at the object
  float minDistance = 1.0f;   // metres: full volume inside this distance
  float maxDistance = 500.0f; // metres: attenuation stops here
  bool playOnAwake = false;
  AudioMixerGroupPtr outputAudioMixerGroup;

  void Play();     // from the start
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;
  void Awake() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };
  State state_ = State::Stopped;
  uint64_t playSerial_ = 0;  // bumped by Play, so the system restarts the voice
  bool parked_ = false;      // out of the system's list while its object is parked
};

// Where the ears are: the first enabled listener's transform.
class AudioListener final : public Component {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener&) = default;
  ~AudioListener() override;
  static AudioListener* current();
  // Linear 0..1: everything heard, and the sources that output to no mixer group.
  static inline float volume = 1;
  static inline float unroutedVolume = 1;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
