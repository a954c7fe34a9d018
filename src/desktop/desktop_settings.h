#pragma once
// The desktop player's settings beyond the saved settings record (which keeps the sound and
// music switches): volumes, graphics, window, frame rate, camera, gamepad and language. Kept in the
// preference store under our own keys and applied the moment they change.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

struct DesktopSettings {
  enum class WindowMode { Windowed = 0, Borderless = 1, Fullscreen = 2 };
  enum class FrameCounter { Off = 0, Fps = 1, FrameTime = 2 };
  enum class Graphics { Low = 0, Medium = 1, High = 2 };

  int masterVolume = 100;  // percent
  int musicVolume = 100;
  int effectsVolume = 100;
  Graphics graphics = Graphics::High;
  WindowMode windowMode = WindowMode::Windowed;
  bool vsync = true;
  int fpsCap = 60;  // frames a second; 0 = no cap
  FrameCounter frameCounter = FrameCounter::Off;
  int cameraSensitivity = 100;  // percent
  bool invertCamera = false;
  int deadZone = 19;  // percent of the stick's travel
  std::string language;  // a code of LanguageChoices(); empty = the system's language

  // Values out of range in the store fall back to the defaults.
  static DesktopSettings Load();
  void Save() const;

  bool operator==(const DesktopSettings&) const = default;
};

// Pushes the settings into the sound, window, frame rate, camera and input.
void ApplyDesktopSettings(const DesktopSettings& settings);

// The choices of each setting, in the order the settings screen steps through them.
const std::vector<int>& FpsCapChoices();
// The languages the game ships texts for, each with its own name for itself; "" first (the
// system's).
struct LanguageChoice {
  const char* code;
  const char* name;
};
const std::vector<LanguageChoice>& LanguageChoices();

}  // namespace vandrell
