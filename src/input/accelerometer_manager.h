#pragma once
// Tilt comes with the input subsystem; until then the instance and an empty calibration.

#include "platform/engine.h"

namespace vandrell {

class AccelerometerManager : public Component {
 public:
  static inline AccelerometerManager* Instance = nullptr;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void SetCalibrationAngle() {}
};

}  // namespace vandrell
