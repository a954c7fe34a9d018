#include "ui/flip_vehicle_button.h"

#include "bike/bike_control.h"
#include "bike/bike_recovery.h"
#include "economy/vehicle_manager.h"
#include "input/input_manager.h"
#include "ui/button_handler.h"
#include "ui/screen_manager.h"

namespace vandrell {

bool FlipVehicleButton::Wanted() {
  ScreenManager* screens = ScreenManager::instance;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!screens || !screens->IsIngame() || !vehicles || !vehicles->activeBikeControl) return false;
  const auto* recovery = vehicles->activeBikeControl->GetComponent<BikeRecovery>();
  return recovery && recovery->NeedsRecovery();
}

void FlipVehicleButton::Update() {
  GameObject* shown = button.get();
  if (!shown) return;
  const bool wanted = Wanted();
  if (shown->activeSelf() != wanted) shown->SetActive(wanted);
  InputManager* input = InputManager::Instance;
  const bool pressed = input && input->GetControllerInputValue(kBindingName) > 0;
  if (pressed && !held_ && wanted) {
    if (auto* handler = shown->GetComponent<ButtonHandler>()) handler->CallEvent();
  }
  held_ = pressed;
}

void FlipVehicleButton::RegisterLayoutComponent() {
  if (UiComponentRegistry::Has("FlipVehicleButton")) return;
  UiComponentRegistry::Register<FlipVehicleButton>("FlipVehicleButton", [](FlipVehicleButton& f,
                                                                          const LayoutFields& fields) {
    if (fields.Has("button")) f.button = fields.Object("button");
  });
}

}  // namespace vandrell
