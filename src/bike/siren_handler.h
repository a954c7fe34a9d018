#pragma once

#include <vector>

#include "platform/engine.h"

namespace vandrell {

// The police siren: its sound and the flashing lights, each light with its own cycle of dark
// (start), lit (end) and dark again (wait), in seconds.
class SirenHandler : public Component {
 public:
  bool SirenActive = false;
  Ref<AudioSource> sirenAudioSource;
  std::vector<Ref<LightFlare>> SirenLights;
  std::vector<float> SirenTimingsStart;  // seconds dark before the flash
  std::vector<float> SirenTimingsEnd;    // seconds lit
  std::vector<float> SirenTimingsWait;   // seconds dark after it
  std::vector<float> SirenCounters;      // seconds into each light's cycle

  void Awake() override;
  void Update() override;
  void SetSirenState(bool Active);
};

}  // namespace vandrell
