#pragma once
// Widens the main camera's view while the nitro reserve is being used.

#include "platform/engine.h"

namespace vandrell {

class BoostFOV : public Component {
 public:
  static inline BoostFOV* instance = nullptr;

  BoostFOV() = default;
  BoostFOV(const BoostFOV&) = default;

  float initialFov = 60;        // degrees, the camera's field of view at creation
  Ref<Camera> cameraRef;        // the camera it drives; the one on this object when none
  float boostFOVIncrease = 30;  // degrees at a full boost
  float lastBoostPercent = 0;   // the last fraction applied

  void Awake() override;
  void OnDestroy() override;
  // boostPercent 0 = the start view, 1 = boostFOVIncrease wider.
  void SetBoostedFOV(float boostPercent);
};

}  // namespace vandrell
