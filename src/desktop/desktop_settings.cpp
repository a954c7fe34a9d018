#include "desktop/desktop_settings.h"

#include <algorithm>
#include <vector>

#include "audio/sound_manager.h"
#include "camera/camera_manager.h"

namespace vandrell {
namespace {

constexpr std::string_view kPrefix = "desktop_";

std::string Key(std::string_view name) { return std::string(kPrefix) + std::string(name); }

int ReadInt(std::string_view name, int fallback, int low, int high) {
  const int value = PlayerPrefs::GetInt(Key(name), fallback);
  return value < low || value > high ? fallback : value;
}

struct Preset {
  int shadows, particles;
  float drawDistance;
};
// Low, medium, high.
constexpr Preset kPresets[] = {{0, 0, 0.6f}, {1, 1, 0.8f}, {2, 2, 1.0f}};

float Fraction(int percent) { return std::clamp(percent, 0, 100) / 100.0f; }

void ApplySound(const DesktopSettings& s) {
  AudioListener::volume = Fraction(s.masterVolume);
  AudioListener::unroutedVolume = Fraction(s.effectsVolume);
  SoundManager* sounds = SoundManager::Instance;
  if (!sounds || !sounds->MainAudioMixer) return;
  if (AudioMixerGroupPtr effects = sounds->MainAudioMixer->FindGroup("Master")) effects->volume = Fraction(s.effectsVolume);
  AudioMixerGroupPtr music = sounds->MainAudioMixer->FindGroup("Music");
  if (!music) {
    music = sounds->MainAudioMixer->AddGroup("Music");
    const auto index = static_cast<size_t>(SoundManager::SoundList::MenuMusic);
    if (index < sounds->SourceList.size() && sounds->SourceList[index])
      sounds->SourceList[index]->outputAudioMixerGroup = music;
  }
  music->volume = Fraction(s.musicVolume);
}

void ApplyGraphics(DesktopSettings::Graphics graphics) {
  const Preset& p = kPresets[static_cast<int>(graphics)];
  // The far plane the scene was built with is the high preset's.
  static float builtFarPlane = 0;
  if (Camera* camera = Camera::main()) {
    if (builtFarPlane <= 0 || QualitySettings::drawDistanceScale() == 1.0f) builtFarPlane = camera->farClipPlane();
    camera->SetFarClipPlane(builtFarPlane * p.drawDistance);
  }
  QualitySettings::SetPreset(p.shadows, p.particles, p.drawDistance);
}

}  // namespace

const std::vector<int>& FpsCapChoices() {
  static const std::vector<int> choices = {30, 60, 120, 144, 0};
  return choices;
}

const std::vector<LanguageChoice>& LanguageChoices() {
  static const std::vector<LanguageChoice> choices = {
      {"", N_("SYSTEM")}, {"en", "ENGLISH"}, {"de", "DEUTSCH"}, {"ja", "日本語"}, {"ar", "العربية"}};
  return choices;
}

DesktopSettings DesktopSettings::Load() {
  DesktopSettings s;
  s.masterVolume = ReadInt("master_volume", s.masterVolume, 0, 100);
  s.musicVolume = ReadInt("music_volume", s.musicVolume, 0, 100);
  s.effectsVolume = ReadInt("effects_volume", s.effectsVolume, 0, 100);
  s.graphics = static_cast<Graphics>(ReadInt("graphics", static_cast<int>(s.graphics), 0, 2));
  s.windowMode = static_cast<WindowMode>(ReadInt("window_mode", static_cast<int>(s.windowMode), 0, 2));
  s.vsync = ReadInt("vsync", s.vsync ? 1 : 0, 0, 1) == 1;
  const int cap = PlayerPrefs::GetInt(Key("fps_cap"), s.fpsCap);
  const auto& caps = FpsCapChoices();
  if (std::find(caps.begin(), caps.end(), cap) != caps.end()) s.fpsCap = cap;
  s.frameCounter = static_cast<FrameCounter>(ReadInt("frame_counter", static_cast<int>(s.frameCounter), 0, 2));
  s.cameraSensitivity = ReadInt("camera_sensitivity", s.cameraSensitivity, 10, 300);
  s.invertCamera = ReadInt("invert_camera", s.invertCamera ? 1 : 0, 0, 1) == 1;
  s.deadZone = ReadInt("dead_zone", s.deadZone, 0, 90);
  const std::string language = PlayerPrefs::GetString(Key("language"));
  for (const LanguageChoice& choice : LanguageChoices())
    if (language == choice.code) s.language = language;
  return s;
}

void DesktopSettings::Save() const {
  PlayerPrefs::SetInt(Key("master_volume"), masterVolume);
  PlayerPrefs::SetInt(Key("music_volume"), musicVolume);
  PlayerPrefs::SetInt(Key("effects_volume"), effectsVolume);
  PlayerPrefs::SetInt(Key("graphics"), static_cast<int>(graphics));
  PlayerPrefs::SetInt(Key("window_mode"), static_cast<int>(windowMode));
  PlayerPrefs::SetInt(Key("vsync"), vsync ? 1 : 0);
  PlayerPrefs::SetInt(Key("fps_cap"), fpsCap);
  PlayerPrefs::SetInt(Key("frame_counter"), static_cast<int>(frameCounter));
  PlayerPrefs::SetInt(Key("camera_sensitivity"), cameraSensitivity);
  PlayerPrefs::SetInt(Key("invert_camera"), invertCamera ? 1 : 0);
  PlayerPrefs::SetInt(Key("dead_zone"), deadZone);
  PlayerPrefs::SetString(Key("language"), language);
}

void ApplyDesktopSettings(const DesktopSettings& s) {
  ApplySound(s);
  ApplyGraphics(s.graphics);
  Screen::SetFullScreen(s.windowMode != DesktopSettings::WindowMode::Windowed);
  Screen::SetExclusiveFullScreen(s.windowMode == DesktopSettings::WindowMode::Fullscreen);
  Screen::SetVSync(s.vsync);
  // No cap still keeps the loop from spinning past what any display shows.
  Application::SetTargetFrameRate(s.fpsCap > 0 ? s.fpsCap : 1000);
  if (CameraManager* camera = CameraManager::Instance) {
    camera->userSensitivity = s.cameraSensitivity / 100.0f;
    camera->invertVertical = s.invertCamera;
  }
  Input::SetJoystickDeadZone(s.deadZone / 100.0f);
  const std::string language = s.language.empty() ? Catalogue::SystemLanguage() : s.language;
  if (language != Catalogue::language()) Catalogue::SetLanguage(ContentFolder(), language);
}

}  // namespace vandrell
