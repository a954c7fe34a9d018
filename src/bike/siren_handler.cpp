#include "bike/siren_handler.h"

#include <algorithm>

namespace vandrell {

void SirenHandler::Awake() { SirenCounters.assign(SirenLights.size(), 0); }

void SirenHandler::SetSirenState(bool Active) {
  SirenActive = Active;
  AudioSource* sound = sirenAudioSource.get();
  if (Active) {
    if (sound) sound->Play();
    return;
  }
  for (const Ref<LightFlare>& light : SirenLights)
    if (light) light->SetEnabled(false);
  if (sound) sound->Stop();
}

void SirenHandler::Update() {
  if (!SirenActive) return;
  const float dt = Time::deltaTime();
  const size_t lights = std::min({SirenLights.size(), SirenTimingsStart.size(), SirenTimingsEnd.size(),
                                  SirenTimingsWait.size(), SirenCounters.size()});
  for (size_t i = 0; i < lights; ++i) {
    const float start = SirenTimingsStart[i];
    const float lit = start + SirenTimingsEnd[i];
    float& counter = SirenCounters[i];
    counter = counter >= lit + SirenTimingsWait[i] ? 0 : counter + dt;
    if (SirenLights[i]) SirenLights[i]->SetEnabled(counter >= start && counter <= lit);
  }
}

}  // namespace vandrell
