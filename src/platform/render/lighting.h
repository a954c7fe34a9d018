#pragma once

#include "platform/math/color.h"
#include "platform/scene/scene.h"

namespace eng {

// The sun: one directional light shining along its transform's forward. The first enabled
// light is the one used.
class Light final : public Component {
 public:
  Light() = default;
  Light(const Light&) = default;
  ~Light() override;

  static Light* sun();

  Color color = Color::white;
  float intensity = 1.0f;  // multiplier on color

  void OnEnable() override;
  void OnDisable() override;
};

// A glow drawn over a light source (lamps, siren lights, hazard lights), facing the camera.
class LightFlare final : public Component {
 public:
  LightFlare() = default;
  LightFlare(const LightFlare&) = default;
  ~LightFlare() override;

  Color color = Color::white;
  float size = 1.0f;        // metres across at the light
  float brightness = 1.0f;  // multiplier on color

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: ambient light, distance fog and the sky gradient.
struct RenderSettingsData {
  Color ambientLight{0.42f, 0.45f, 0.50f, 1.0f};
  bool fog = true;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.62f, 0.72f, 0.82f, 1.0f};
  float fogDensity = 0.01f;       // per metre (exponential modes)
  float fogStartDistance = 150;   // metres (linear)
  float fogEndDistance = 600;     // metres (linear)
  Color skyTopColor{0.28f, 0.50f, 0.85f, 1.0f};
  Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
};

class RenderSettings {
 public:
  static RenderSettingsData& current();
  static void Reset() { current() = {}; }
};

}  // namespace eng
