#include "input/vehicle_accel_button_handler.h"

#include <string_view>

#include "input/input_manager.h"

namespace vandrell {
namespace {

struct AxisPress {
  std::string_view axis;
  float pressed;
};

AxisPress PressFor(VehicleAccelButtonHandler::Type type) {
  using T = VehicleAccelButtonHandler::Type;
  switch (type) {
    case T::Accelerator: return {"Vertical_TouchInput", 1};
    case T::Break: return {"Vertical_TouchInput", -1};
    case T::LeftTurn: return {"Horizontal_TouchInput", -1};
    case T::RightTurn: return {"Horizontal_TouchInput", 1};
    case T::LeanForward: return {"Lean_TouchInput", -1};
    case T::LeanBackward: return {"Lean_TouchInput", 1};
    case T::Boost: return {"Vertical_BoostInput", 1};
  }
  return {"Vertical_TouchInput", 0};
}

}  // namespace

void VehicleAccelButtonHandler::OnPress(bool IsDown) {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  const AxisPress press = PressFor(ButtonType);
  input->SetAxis(press.axis, IsDown ? press.pressed : 0.0f);
}

}  // namespace vandrell
