#include "platform/audio/audio_source.h"

#include "platform/render/live_set.h"

namespace eng {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      playOnAwake(other.playOnAwake),
      outputAudioMixerGroup(other.outputAudioMixerGroup) {}

AudioSource::~AudioSource() { LiveSet<AudioSource>::Remove(this); }

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  state_ = clip ? State::Playing : State::Stopped;
  ++playSerial_;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() { state_ = State::Stopped; }

void AudioSource::OnEnable() {
  parked_ = gameObject().parkedInHierarchy();
  LiveSet<AudioSource>::Place(this, !parked_);
}

void AudioSource::OnParkedChanged(bool parked) {
  // A parked source falls silent as a disabled one does; its voice is freed.
  parked_ = parked;
  if (parked) state_ = State::Stopped;
  LiveSet<AudioSource>::Place(this, !parked);
}

void AudioSource::OnDisable() {
  state_ = State::Stopped;
  LiveSet<AudioSource>::Remove(this);
}

AudioListener::~AudioListener() { LiveSet<AudioListener>::Remove(this); }
void AudioListener::OnEnable() { LiveSet<AudioListener>::Add(this); }
void AudioListener::OnDisable() { LiveSet<AudioListener>::Remove(this); }

AudioListener* AudioListener::current() {
  const auto& listeners = LiveSet<AudioListener>::items();
  return listeners.empty() ? nullptr : listeners.front();
}

}  // namespace eng
