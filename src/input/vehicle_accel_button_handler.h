#pragma once
// One on-screen pedal or button of the ride: pressing writes its virtual axis, releasing
// writes 0.

#include <cstdint>

#include "platform/engine.h"

namespace vandrell {

class VehicleAccelButtonHandler : public Component {
 public:
  enum class Type : int32_t {
    Accelerator = 0,
    Break = 1,
    LeftTurn = 2,
    RightTurn = 3,
    LeanForward = 4,
    LeanBackward = 5,
    Boost = 6
  };

  Type ButtonType = Type::Accelerator;

  // Two buttons on one axis share it: releasing either zeroes it.
  void OnPress(bool IsDown) override;
};

}  // namespace vandrell
