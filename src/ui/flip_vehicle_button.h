#pragma once
// The in-game flip control: its on-screen button appears only while the ridden bike is stuck
// or overturned, and the flip key and pad button press that same button.

#include "platform/engine.h"

namespace vandrell {

class FlipVehicleButton : public Component {
 public:
  static constexpr const char* kBindingName = "flip_vehicle";  // in the button map

  Ref<GameObject> button;  // carries the ButtonHandler with IngameFlipVehicle

  // Whether the bike needs the flip now (and the ride is on screen).
  static bool Wanted();

  void Update() override;

  // Lets layouts carry "FlipVehicleButton" components; idempotent.
  static void RegisterLayoutComponent();

 private:
  bool held_ = false;  // the key or pad button was down last frame
};

}  // namespace vandrell
