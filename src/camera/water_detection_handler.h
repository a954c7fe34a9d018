#pragma once
// On the main camera: whether it is inside a trigger tagged "Water", for the underwater overlay.

#include "platform/engine.h"

namespace vandrell {

class WaterDetectionHandler : public Component {
 public:
  WaterDetectionHandler() = default;
  WaterDetectionHandler(const WaterDetectionHandler&) = default;

  bool IsInWater() const { return isInWater_; }
  void ResetState() { isInWater_ = false; }

  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag("Water")) isInWater_ = true;
  }
  void OnTriggerExit(Collider& other) override {
    if (other.CompareTag("Water")) isInWater_ = false;
  }

 private:
  bool isInWater_ = false;
};

}  // namespace vandrell
