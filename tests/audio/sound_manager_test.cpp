#include <gtest/gtest.h>

#include "audio/game_sounds.h"
#include "audio/sound_manager.h"
#include "platform/engine.h"

namespace vandrell {
namespace {

using Sound = SoundManager::SoundList;
using Direction = SoundManager::Directions;

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    GameObject& object = engine.scene().CreateObject("Sound");
    sound = &object.AddComponent<SoundManager>();
    BuildGameSounds(*sound);
  }

  AudioSource& Source(Sound s) { return *sound->SourceList[static_cast<size_t>(s)]; }
  void Frames(int n, float dt = 0.1f) { engine.RunFrames(n, dt); }

  Engine engine;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, TheListedSoundsHaveSynthesisedSources) {
  ASSERT_EQ(sound->SourceList.size(), size_t(SoundManager::kSoundCount));
  for (Sound s : {Sound::WaterSplash, Sound::NotificationBeep, Sound::MenuMusic}) {
    ASSERT_TRUE(sound->SourceList[static_cast<size_t>(s)]);
    EXPECT_TRUE(Source(s).clip);
  }
  // An empty entry makes every operation on it a no-op.
  EXPECT_FALSE(sound->SourceList[static_cast<size_t>(Sound::MissileLaunch)]);
  sound->PlaySound(Sound::MissileLaunch, 1, 1, false);
  sound->FadeInAudio(Sound::MissileLaunch, 1, 1, false);
  EXPECT_EQ(sound->GetWantedFadeDirection(Sound::MissileLaunch), Direction::None);
}

TEST_F(SoundManagerTest, FadingOutASilentSoundDoesNothingAndFadingInStartsItAtZero) {
  sound->FadeOutAudio(Sound::MenuMusic, true);
  EXPECT_EQ(sound->GetWantedFadeDirection(Sound::MenuMusic), Direction::None);
  sound->FadeInAudio(Sound::MenuMusic, 1, 0.8f, true);
  EXPECT_TRUE(Source(Sound::MenuMusic).isPlaying());
  EXPECT_EQ(sound->GetWantedFadeDirection(Sound::MenuMusic), Direction::In);
  EXPECT_NEAR(Source(Sound::MenuMusic).volume, 0, 0.05f);
  Frames(40);  // 4 s of real time at 0.3 a second
  EXPECT_FLOAT_EQ(Source(Sound::MenuMusic).volume, 1);
  EXPECT_EQ(sound->GetWantedFadeDirection(Sound::MenuMusic), Direction::None);
}

TEST_F(SoundManagerTest, AFadeInTakesOverARunningFadeOutFromTheCurrentVolume) {
  sound->PlaySound(Sound::MenuMusic, 1, 1, true);
  sound->FadeOutAudio(Sound::MenuMusic, true);
  Frames(10);
  const float reached = Source(Sound::MenuMusic).volume;
  EXPECT_LT(reached, 0.8f);
  sound->FadeInAudio(Sound::MenuMusic, 1, 0, true);
  EXPECT_GT(Source(Sound::MenuMusic).volume, reached - 0.05f) << "not restarted from 0";
  Frames(40);
  EXPECT_TRUE(Source(Sound::MenuMusic).isPlaying()) << "the old fade-out must not stop it";
  EXPECT_FLOAT_EQ(Source(Sound::MenuMusic).volume, 1);
}

TEST_F(SoundManagerTest, APlayDuringAFadeCancelsItAndKeepsItsVolume) {
  sound->PlaySound(Sound::MenuMusic, 1, 1, true);
  sound->FadeOutAudio(Sound::MenuMusic, true);
  Frames(3);
  sound->PlaySound(Sound::MenuMusic, 1, 0.6f, true);
  Frames(40);
  EXPECT_FLOAT_EQ(Source(Sound::MenuMusic).volume, 0.6f);
  EXPECT_TRUE(Source(Sound::MenuMusic).isPlaying());
}

TEST_F(SoundManagerTest, AFinishedFadeOutStopsTheSoundWhenAsked) {
  sound->PlaySound(Sound::MenuMusic, 1, 1, true);
  sound->FadeOutAudio(Sound::MenuMusic, true);
  Time::SetTimeScale(0);  // fades run on real time, also while paused
  Frames(40);
  Time::SetTimeScale(1);
  EXPECT_FALSE(Source(Sound::MenuMusic).isPlaying());
  EXPECT_EQ(sound->GetWantedFadeDirection(Sound::MenuMusic), Direction::None);
}

TEST_F(SoundManagerTest, ADelayedPlayCancelledByAStopPlaysNothing) {
  sound->PlaySoundDelayed(Sound::NotificationBeep, 1, 1, false, 0.5f);
  Frames(2);
  sound->StopSound(Sound::NotificationBeep);
  Frames(10);
  EXPECT_FALSE(Source(Sound::NotificationBeep).isPlaying());

  sound->PlaySoundDelayed(Sound::NotificationBeep, 1.5f, 1, false, 0.5f);
  Frames(10);
  EXPECT_TRUE(Source(Sound::NotificationBeep).isPlaying());
  EXPECT_FLOAT_EQ(Source(Sound::NotificationBeep).pitch, 1.5f);
}

TEST_F(SoundManagerTest, ADelayedPlayOfASourceIsCancelledByStoppingIt) {
  AudioSource& source = engine.scene().CreateObject("Extra").AddComponent<AudioSource>(Synth::Tone(440, 0.5f));
  sound->PlaySoundDelayed(source, 1, 1, false, 0.5f);
  sound->StopSound(source, 1, 1, false);
  Frames(10);
  EXPECT_FALSE(source.isPlaying());
  sound->PlaySoundDelayed(source, 1, 1, false, 0.5f);
  Frames(10);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundManagerTest, MixersFollowThePauseAndTheTimeScale) {
  auto volume = [](const AudioMixerPtr& mixer) {
    float v = 1;
    mixer->GetFloat("MasterVolume", v);
    return v;
  };
  auto pitch = [&] {
    float p = -1;
    sound->MainAudioMixer->GetFloat("MasterPitch", p);
    return p;
  };
  Time::SetTimeScale(0);
  sound->TempMuteSound();
  Frames(1);
  EXPECT_FLOAT_EQ(pitch(), 0);
  EXPECT_FLOAT_EQ(volume(sound->MainAudioMixer), -80);
  EXPECT_FLOAT_EQ(volume(sound->SportAudioMixer), -80);
  Time::SetTimeScale(0.5f);
  sound->TempUnmuteSound();
  Frames(1);
  EXPECT_FLOAT_EQ(pitch(), 0.5f);
  EXPECT_FLOAT_EQ(volume(sound->MainAudioMixer), 0);
  EXPECT_FLOAT_EQ(volume(sound->SportAudioMixer), -10);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace vandrell
