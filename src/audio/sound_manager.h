#pragma once
// The game's shared, non-positional sounds (music, beeps, splashes) and the two mixers that
// follow the time scale and the pause.

#include <vector>

#include "platform/engine.h"

namespace vandrell {

class SoundManager : public Component {
 public:
  // The value is the index into SourceList.
  enum class SoundList : int {
    Explosion1 = 0,
    Explosion2 = 1,
    MissileLaunch = 2,
    WaterSplash = 3,
    BulletFire = 4,
    SirenStinger = 5,
    SirenWail = 6,
    SirenYelp = 7,
    OutOfAmmoClick = 8,
    NotificationBeep = 9,
    MenuMusic = 10,
    NitroInitial = 11,
    WingOut = 12,
    WingIn = 13,
  };
  static constexpr int kSoundCount = 14;
  // The fade that currently owns a sound's volume.
  enum class Directions : int { In = 0, Out = 1, None = 2 };

  static inline SoundManager* Instance = nullptr;

  AudioMixerPtr MainAudioMixer;
  AudioMixerPtr SportAudioMixer;
  std::vector<Ref<AudioSource>> SourceList;
  std::vector<bool> WantSoundPlayed;
  std::vector<Directions> WantedFadeDirection;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void PlaySound(SoundList RequestedSound, float Pitch, float Volume, bool Loop);
  void PlaySound(SoundList RequestedSound, Vector3 Position, float Pitch, float Volume, bool Loop);
  void StopSound(SoundList RequestedSound);
  void PauseSound(SoundList RequestedSound);
  void UnPauseSound(SoundList RequestedSound);
  void AdjustSound(SoundList RequestedSound, float Pitch, float Volume);
  void AdjustSound(SoundList RequestedSound, float Pitch, float Volume, bool Loop);
  void FadeOutAudio(SoundList RequestedSound, bool StopWhenDone);
  void FadeInAudio(SoundList RequestedSound, float Pitch, float Volume, bool Loop);
  Directions GetWantedFadeDirection(SoundList RequestedSound) const;
  void PlaySoundDelayed(SoundList RequestedSound, float Pitch, float Volume, bool Loop, float Delay);

  void PlaySound(AudioSource& Sound, float Pitch, float Volume, bool Loop);
  void StopSound(AudioSource& Sound, float Pitch, float Volume, bool Loop);
  void PlaySoundDelayed(AudioSource& RequestedSound, float Pitch, float Volume, bool Loop, float Delay);

  // Virtual so session tests can check the pause mutes.
  virtual void TempMuteSound();
  virtual void TempUnmuteSound();
  void UpdateSettings();
  // Fills SourceList with every audio source in the scene.
  void SetRefs();

 private:
  AudioSource* SourceOf(SoundList sound) const;
  int IndexOf(SoundList sound) const { return static_cast<int>(sound); }
  void SetDirection(SoundList sound, Directions direction);
  void SetMixerVolumes(float mainDecibels, float sportDecibels);
  Routine Fade(SoundList sound, Directions direction, bool stopWhenDone);
  Routine DelayedPlay(SoundList sound, float pitch, float volume, bool loop, float delay);
  Routine DelayedSourcePlay(Ref<AudioSource> source, float pitch, float volume, bool loop, float delay);
};

}  // namespace vandrell
