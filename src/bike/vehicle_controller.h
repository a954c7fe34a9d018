#pragma once
// The physics-kit vehicle wrapper comes with the bike set-up; until then an empty component.

#include "platform/engine.h"

namespace vandrell {

class VehicleController : public Component {};

}  // namespace vandrell
