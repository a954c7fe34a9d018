#include "platform/audio/audio_system.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/live_set.h"

namespace eng {

AudioSystem::AudioSystem(AudioOutput output, int loopbackRate) {
  if (output == AudioOutput::Default) device_ = MakeOpenAlDevice();
  if (output == AudioOutput::Loopback) device_ = MakeOpenAlLoopbackDevice(loopbackRate);
  realDevice_ = device_ != nullptr;
  if (!device_) {
    if (output != AudioOutput::Null) Log::Warning("No sound device could be opened; the game carries on without sound");
    device_ = MakeNullAudioDevice();
  }
  constexpr size_t kKeptVoices = 256;
  voices_.reserve(kKeptVoices);
  idleVoices_.reserve(kKeptVoices);
  spareEntries_.reserve(kKeptVoices);
  // Voices and entries for the sounds of a busy street (a ride at 300 cars has over 128 at
  // once), made now rather than as they start; a device with fewer voices gives what it has.
  for (size_t i = 0; i < kKeptVoices; ++i) {
    if (const int voice = device_->CreateVoice()) idleVoices_.push_back(voice);
    spareEntries_.push_back(voices_.extract(voices_.try_emplace(reinterpret_cast<const AudioSource*>(i + 1)).first));
  }
}

AudioSystem::~AudioSystem() {
  for (auto& [source, entry] : voices_) device_->DestroyVoice(entry.voice);
  for (int voice : idleVoices_) device_->DestroyVoice(voice);
}

int AudioSystem::TakeVoice() {
  if (idleVoices_.empty()) return device_->CreateVoice();
  const int voice = idleVoices_.back();
  idleVoices_.pop_back();
  return voice;
}

AudioSystem::VoiceMap::iterator AudioSystem::Join(AudioSource& source) {
  VoiceMap::iterator it;
  if (spareEntries_.empty()) {
    it = voices_.try_emplace(&source).first;
  } else {
    VoiceMap::node_type node = std::move(spareEntries_.back());
    spareEntries_.pop_back();
    node.key() = &source;
    it = voices_.insert(std::move(node)).position;
  }
  it->second = VoiceEntry{};
  it->second.owner = Ref<AudioSource>(&source);
  it->second.voice = TakeVoice();
  return it;
}

AudioSystem::VoiceMap::iterator AudioSystem::Leave(VoiceMap::iterator it) {
  // Stopped as a new voice starts out: the next Start sets every setting again.
  // (0 is a voice the device could not make: the next source asks the device again.)
  if (it->second.voice != 0) {
    device_->Stop(it->second.voice);
    idleVoices_.push_back(it->second.voice);
  }
  const auto next = std::next(it);
  VoiceMap::node_type node = voices_.extract(it);
  node.mapped() = VoiceEntry{};
  spareEntries_.push_back(std::move(node));
  return next;
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Sync(AudioSource& source, VoiceEntry& entry, float realSeconds) {
  VoiceSettings settings;
  float gain = source.volume * AudioListener::volume, pitch = source.pitch;
  if (source.outputAudioMixerGroup && source.outputAudioMixerGroup->mixer) {
    gain *= source.outputAudioMixerGroup->mixer->linearVolume() * source.outputAudioMixerGroup->volume;
    pitch *= source.outputAudioMixerGroup->mixer->pitch();
  } else {
    gain *= AudioListener::unroutedVolume;
  }
  settings.gain = gain;
  settings.pitch = pitch;
  settings.loop = source.loop;
  settings.positional = source.spatialBlend > 0.0f;
  settings.position = source.transform().position();
  settings.minDistance = source.minDistance;
  settings.maxDistance = source.maxDistance;

  using State = AudioSource::State;
  if (source.state_ == State::Stopped) {
    if (entry.running) device_->Stop(entry.voice);
    entry.running = false;
    entry.paused = false;
    return;
  }
  if (entry.startedSerial != source.playSerial_ || !entry.running) {
    device_->Start(entry.voice, *source.clip, settings);
    entry.startedSerial = source.playSerial_;
    entry.running = true;
    entry.paused = false;
  } else {
    device_->Apply(entry.voice, settings);
  }
  const bool wantPaused = source.state_ == State::Paused;
  if (wantPaused != entry.paused) {
    if (wantPaused) device_->Pause(entry.voice);
    else device_->Resume(entry.voice);
    entry.paused = wantPaused;
  }
  if (!entry.paused && device_->Finished(entry.voice, realSeconds)) {
    source.state_ = State::Stopped;
    entry.running = false;
  }
}

void AudioSystem::EndOfFrame() {
  if (AudioListener* listener = AudioListener::current()) {
    const Transform& t = listener->transform();
    device_->SetListener(t.position(), t.forward(), t.up());
  }
  const float realSeconds = Time::unscaledDeltaTime();
  const std::vector<AudioSource*>& live = LiveSet<AudioSource>::items();
  for (AudioSource* source : live) {
    auto it = voices_.find(source);
    // A new source at the address of one destroyed this frame gets a voice of its own.
    if (it != voices_.end() && it->second.owner.get() != source) {
      Leave(it);
      it = voices_.end();
    }
    if (it == voices_.end()) it = Join(*source);
    if (source->clip) Sync(*source, it->second, realSeconds);
  }
  // Voices of sources that were disabled, parked or destroyed go silent and idle.
  for (auto it = voices_.begin(); it != voices_.end();) {
    AudioSource* owner = it->second.owner.get();
    const bool alive = owner && owner == it->first && owner->isActiveAndEnabled() && !owner->parked_;
    it = alive ? std::next(it) : Leave(it);
  }
}

}  // namespace eng
