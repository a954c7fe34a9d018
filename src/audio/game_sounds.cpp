#include "audio/game_sounds.h"

#include <string_view>
#include <utility>

namespace vandrell {

namespace {

using Sound = SoundManager::SoundList;

// Synthesised clip per listed sound; the siren's three tones share the one siren clip.
constexpr std::pair<Sound, std::string_view> kClips[] = {
    {Sound::Explosion1, "crash"},       {Sound::Explosion2, "low_crash"},
    {Sound::WaterSplash, "splash"},     {Sound::SirenWail, "siren"},
    {Sound::NotificationBeep, "beep"},  {Sound::MenuMusic, "menu_music"},
    {Sound::NitroInitial, "nitro"},     {Sound::OutOfAmmoClick, "impact_light"},
};

}  // namespace

void BuildGameSounds(SoundManager& manager) {
  manager.MainAudioMixer = AudioMixer::Create("Main");
  manager.SportAudioMixer = AudioMixer::Create("Sport");
  AudioMixerGroupPtr master = manager.MainAudioMixer->FindGroup("Master");
  manager.SourceList.assign(SoundManager::kSoundCount, Ref<AudioSource>());
  Scene& scene = manager.gameObject().scene();
  for (const auto& [sound, clipName] : kClips) {
    AudioClipPtr clip = Synth::MakeClip(clipName);
    if (!clip) continue;
    GameObject& object = scene.CreateObject("Sound_" + std::string(clipName));
    object.transform().SetParent(&manager.transform());
    AudioSource& source = object.AddComponent<AudioSource>(clip);
    source.outputAudioMixerGroup = master;
    manager.SourceList[static_cast<size_t>(sound)] = &source;
  }
  manager.WantedFadeDirection.assign(manager.SourceList.size(), SoundManager::Directions::None);
  manager.WantSoundPlayed.assign(manager.SourceList.size(), false);
  manager.TempUnmuteSound();
}

}  // namespace vandrell
