#pragma once
// Small companions of the camera: a date-and-time label and a slow idle spin.

#include "platform/engine.h"

namespace vandrell {

// Shows the local date ("dd/MM/yyyy") and, on a second line, the local time in the locale's
// long form.
class DisplayCameraTimeInfo : public Component {
 public:
  DisplayCameraTimeInfo() = default;
  DisplayCameraTimeInfo(const DisplayCameraTimeInfo&) = default;

  Ref<UiLabel> SelfLabel;

  void Awake() override;
  void Update() override;
};

// Turns its object 0.3 degrees about up every frame, whatever the frame rate.
class GRCamRotate : public Component {
 public:
  GRCamRotate() = default;
  GRCamRotate(const GRCamRotate&) = default;

  void Update() override;
};

}  // namespace vandrell
