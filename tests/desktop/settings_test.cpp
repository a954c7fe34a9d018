#include "audio/sound_manager.h"
#include "camera/camera_manager.h"
#include "desktop/settings_screen.h"
#include "desktop_fixture.h"
#include "session/game_manager.h"

namespace vandrell::test {
namespace {

using SettingsTest = DesktopTest;

TEST_F(SettingsTest, ChangesApplyAtOnceAndSurviveARestart) {
  SettingsScreen& settings = *SettingsScreen::instance;
  settings.StepSetting("MasterVolume", -1);
  settings.StepSetting("MusicVolume", -1);
  settings.StepSetting("MusicVolume", -1);
  settings.StepSetting("EffectsVolume", -1);
  settings.StepSetting("FpsCap", 1);
  settings.StepSetting("FrameCounter", 1);
  settings.StepSetting("CameraSensitivity", 1);
  settings.StepSetting("InvertCamera", 1);
  settings.StepSetting("WindowMode", 1);
  settings.StepSetting("Graphics", -1);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.9f);
  EXPECT_FLOAT_EQ(AudioListener::unroutedVolume, 0.9f);
  AudioMixerGroupPtr music = SoundManager::Instance->MainAudioMixer->FindGroup("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
  EXPECT_EQ(Application::targetFrameRate(), 120);
  EXPECT_FLOAT_EQ(CameraManager::Instance->userSensitivity, 1.1f);
  EXPECT_TRUE(CameraManager::Instance->invertVertical);
  EXPECT_TRUE(Screen::fullScreenRequested());
  EXPECT_FALSE(Screen::exclusiveFullScreen()) << "borderless";
  EXPECT_EQ(QualitySettings::shadowQuality(), 1);

  Restart();
  const DesktopSettings& kept = SettingsScreen::instance->settings();
  EXPECT_EQ(kept.masterVolume, 90);
  EXPECT_EQ(kept.musicVolume, 80);
  EXPECT_EQ(kept.fpsCap, 120);
  EXPECT_EQ(kept.frameCounter, DesktopSettings::FrameCounter::Fps);
  EXPECT_EQ(kept.graphics, DesktopSettings::Graphics::Medium);
  EXPECT_EQ(Application::targetFrameRate(), 120) << "applied at start";
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.9f);

  SettingsScreen::instance->ResetToDefaults();
  EXPECT_EQ(SettingsScreen::instance->settings(), DesktopSettings{});
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
  Restart();
  EXPECT_EQ(SettingsScreen::instance->settings(), DesktopSettings{});
}

TEST_F(SettingsTest, StepsStopAtTheEndsAndOddStoredValuesFallBack) {
  SettingsScreen& settings = *SettingsScreen::instance;
  for (int i = 0; i < 15; ++i) settings.StepSetting("MasterVolume", 1);
  EXPECT_EQ(settings.settings().masterVolume, 100);
  for (int i = 0; i < 15; ++i) settings.StepSetting("DeadZone", -1);
  EXPECT_EQ(settings.settings().deadZone, 0);
  PlayerPrefs::SetInt("desktop_master_volume", 250);
  PlayerPrefs::SetInt("desktop_fps_cap", 37);
  PlayerPrefs::SetInt("desktop_window_mode", -3);
  const DesktopSettings loaded = DesktopSettings::Load();
  EXPECT_EQ(loaded.masterVolume, 100);
  EXPECT_EQ(loaded.fpsCap, 60);
  EXPECT_EQ(loaded.windowMode, DesktopSettings::WindowMode::Windowed);
}

TEST_F(SettingsTest, TheHandednessButtonSaysWhatItWillDo) {
  GameObject* label = FindUiObject(engine().scene(), "SettingsHandedButtonLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<UiLabel>()->text(), "Switch to left handed mode");
  GameManager::Instance->ToggleHandedMode();
  EXPECT_EQ(label->GetComponent<UiLabel>()->text(), "Switch to right handed mode");
}

}  // namespace
}  // namespace vandrell::test

namespace vandrell::test {
namespace {

TEST_F(SettingsTest, TheLanguageChangesAtOnceAndIsKept) {
  setenv("LANG", "C.UTF-8", 1);
  SettingsScreen& settings = *SettingsScreen::instance;
  EXPECT_EQ(settings.settings().language, "") << "the system's language by default";
  settings.StepSetting("Language", 1);  // English
  settings.StepSetting("Language", 1);
  EXPECT_EQ(settings.settings().language, "de");
  EXPECT_EQ(Catalogue::language(), "de");
  EXPECT_EQ(PlayerPrefs::GetString("desktop_language"), "de");
  GameObject* value = FindUiObject(engine().scene(), "SettingLanguageValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetComponent<UiLabel>()->text(), "DEUTSCH");

  Restart();
  EXPECT_EQ(Catalogue::language(), "de") << "applied at start";
  SettingsScreen::instance->StepSetting("Language", 1);
  SettingsScreen::instance->StepSetting("Language", 1);
  EXPECT_TRUE(Catalogue::rightToLeft());
  SettingsScreen::instance->ResetToDefaults();
  EXPECT_EQ(Catalogue::language(), "en");
}

}  // namespace
}  // namespace vandrell::test
