#include "platform/render/lighting.h"

#include "platform/render/live_set.h"

namespace eng {

Light::~Light() { LiveSet<Light>::Remove(this); }
void Light::OnEnable() { LiveSet<Light>::Add(this); }
void Light::OnDisable() { LiveSet<Light>::Remove(this); }

Light* Light::sun() {
  const auto& lights = LiveSet<Light>::items();
  return lights.empty() ? nullptr : lights.front();
}

LightFlare::~LightFlare() { LiveSet<LightFlare>::Remove(this); }
void LightFlare::OnEnable() { LiveSet<LightFlare>::Place(this, !gameObject().parkedInHierarchy()); }

void LightFlare::OnParkedChanged(bool parked) { LiveSet<LightFlare>::Place(this, !parked); }
void LightFlare::OnDisable() { LiveSet<LightFlare>::Remove(this); }

RenderSettingsData& RenderSettings::current() {
  static RenderSettingsData settings;
  return settings;
}

}  // namespace eng
