#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "platform/audio/audio.h"

namespace eng {
namespace {

constexpr int kRate = 44100;

// Left channel of rendered sound.
struct Measure {
  double frequency;  // hertz, from upward zero crossings
  double rms;
};

Measure Analyse(const std::vector<float>& stereo) {
  int crossings = 0;
  double sum = 0;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 1; i < frames; ++i) {
    if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) ++crossings;
  }
  for (size_t i = 0; i < frames; ++i) sum += stereo[2 * i] * stereo[2 * i];
  return {crossings / (static_cast<double>(frames) / kRate), std::sqrt(sum / static_cast<double>(frames))};
}

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_ = &engine_.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Loopback, kRate));
    ASSERT_TRUE(audio_->hasSoundDevice()) << "OpenAL loopback rendering must be available";
    GameObject& object = engine_.scene().CreateObject("Tone");
    source_ = &object.AddComponent<AudioSource>(Synth::Tone(440.0f, 1.0f));
    source_->loop = true;
    mixer_ = AudioMixer::Create("Main");
    source_->outputAudioMixerGroup = mixer_->FindGroup("Master");
    source_->Play();
  }
  void TearDown() override { engine_.Shutdown(); }

  // Carries the settings to the device, lets the gain settle, then measures half a second.
  Measure Listen() {
    engine_.StepFrame(1.0f / 60.0f);
    audio_->RenderLoopback(kRate / 20);
    return Analyse(audio_->RenderLoopback(kRate / 2));
  }

  Engine engine_;
  AudioSystem* audio_ = nullptr;
  AudioSource* source_ = nullptr;
  AudioMixerPtr mixer_;
};

TEST_F(Loopback, PitchVolumeAndMixerParametersShapeTheSound) {
  const Measure plain = Listen();
  EXPECT_NEAR(plain.frequency, 440, 4);
  ASSERT_GT(plain.rms, 0.05);

  struct Case {
    const char* what;
    float pitch, volume, masterDb, masterPitch;
    double frequency;   // expected hertz
    double levelRatio;  // expected rms against the plain tone
  };
  const Case cases[] = {
      {"pitch 1.5", 1.5f, 1.0f, 0.0f, 1.0f, 660, 1.0},
      {"volume 0.5", 1.0f, 0.5f, 0.0f, 1.0f, 440, 0.5},
      {"MasterPitch 0.5", 1.0f, 1.0f, 0.0f, 0.5f, 220, 1.0},
      {"MasterPitch times pitch", 1.5f, 1.0f, 0.0f, 0.5f, 330, 1.0},
      {"MasterVolume -6 dB", 1.0f, 1.0f, -6.0206f, 1.0f, 440, 0.5},
  };
  for (const Case& c : cases) {
    source_->pitch = c.pitch;
    source_->volume = c.volume;
    mixer_->SetFloat("MasterVolume", c.masterDb);
    mixer_->SetFloat("MasterPitch", c.masterPitch);
    const Measure m = Listen();
    EXPECT_NEAR(m.frequency, c.frequency, c.frequency * 0.01) << c.what;
    EXPECT_NEAR(m.rms / plain.rms, c.levelRatio, 0.03) << c.what;
  }

  source_->pitch = 1;
  source_->volume = 1;
  mixer_->SetFloat("MasterPitch", 1);
  mixer_->SetFloat("MasterVolume", -80);
  EXPECT_LT(Listen().rms, 1e-5) << "-80 dB is silence";
  EXPECT_FALSE(mixer_->SetFloat("NoSuchParameter", 1));
}

TEST_F(Loopback, ClipThatDoesNotLoopEndsAndPauseHolds) {
  source_->clip = Synth::Tone(440.0f, 0.1f);
  source_->loop = false;
  source_->Play();
  engine_.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(source_->isPlaying());
  audio_->RenderLoopback(kRate / 5);
  engine_.StepFrame(1.0f / 60.0f);
  EXPECT_FALSE(source_->isPlaying()) << "the clip has played out";

  source_->loop = true;
  source_->Play();
  source_->Pause();
  engine_.StepFrame(1.0f / 60.0f);
  EXPECT_LT(Analyse(audio_->RenderLoopback(kRate / 10)).rms, 1e-5);
  source_->UnPause();
  EXPECT_GT(Listen().rms, 0.05);
  source_->Stop();
  EXPECT_LT(Listen().rms, 1e-5);
}

// A source that goes away leaves its voice for the next: that one must sound as if its voice
// were new (its own clip, pitch and volume; nothing of the loop, pause or pitch before it).
TEST_F(Loopback, AVoiceLeftByASourceSoundsNewForTheNext) {
  source_->pitch = 2;
  source_->Pause();
  engine_.StepFrame(1.0f / 60.0f);
  engine_.scene().DestroyImmediate(&source_->gameObject());
  engine_.StepFrame(1.0f / 60.0f);
  EXPECT_LT(Analyse(audio_->RenderLoopback(kRate / 10)).rms, 1e-5) << "the voice left was silenced";

  GameObject& object = engine_.scene().CreateObject("Short tone");
  AudioSource& next = object.AddComponent<AudioSource>(Synth::Tone(330.0f, 0.1f));
  next.outputAudioMixerGroup = mixer_->FindGroup("Master");
  next.volume = 0.5f;
  next.Play();
  engine_.StepFrame(1.0f / 60.0f);
  const Measure m = Analyse(audio_->RenderLoopback(kRate / 20));
  EXPECT_NEAR(m.frequency, 330, 10);
  EXPECT_GT(m.rms, 0.02);
  audio_->RenderLoopback(kRate / 5);
  engine_.StepFrame(1.0f / 60.0f);
  EXPECT_FALSE(next.isPlaying()) << "it does not loop as the voice's last source did";
  EXPECT_LT(Analyse(audio_->RenderLoopback(kRate / 10)).rms, 1e-5);
}

// Left and right channel levels of rendered sound.
std::pair<double, double> ChannelLevels(const std::vector<float>& stereo) {
  double left = 0, right = 0;
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    left += stereo[i] * stereo[i];
    right += stereo[i + 1] * stereo[i + 1];
  }
  return {std::sqrt(left), std::sqrt(right)};
}

TEST_F(Loopback, WorldSoundsFadeWithDistanceAndPanOnOurAxes) {
  GameObject& ears = engine_.scene().CreateObject("Listener");
  ears.AddComponent<AudioListener>();
  source_->spatialBlend = 1;
  source_->minDistance = 1;
  source_->transform().SetPosition({0, 0, 1});
  const double close = Listen().rms;
  source_->transform().SetPosition({0, 0, 10});  // straight ahead, ten times as far
  EXPECT_NEAR(Listen().rms / close, 0.1, 0.02) << "inverse distance beyond the minimum distance";

  source_->transform().SetPosition({5, 0, 0});  // +X is to the listener's right
  engine_.StepFrame(1.0f / 60.0f);
  audio_->RenderLoopback(kRate / 20);
  auto [left, right] = ChannelLevels(audio_->RenderLoopback(kRate / 4));
  EXPECT_GT(right, left * 2);
  ears.transform().SetRotation(Quaternion::Euler(0, 180, 0));  // turn round: now it is on the left
  engine_.StepFrame(1.0f / 60.0f);
  audio_->RenderLoopback(kRate / 20);
  std::tie(left, right) = ChannelLevels(audio_->RenderLoopback(kRate / 4));
  EXPECT_GT(left, right * 2);
}

TEST(NullAudio, SourcesStillEndWhenNoDeviceOpens) {
  Engine engine;
  auto& audio = engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
  EXPECT_FALSE(audio.hasSoundDevice());
  GameObject& object = engine.scene().CreateObject("Beep");
  auto& source = object.AddComponent<AudioSource>(Synth::Tone(1000.0f, 0.5f));
  source.pitch = 2.0f;  // plays out in 0.25 s
  source.Play();
  engine.RunFrames(10, 0.02f);
  EXPECT_TRUE(source.isPlaying());
  engine.RunFrames(10, 0.02f);
  EXPECT_FALSE(source.isPlaying());
  engine.Shutdown();
}

}  // namespace
}  // namespace eng
