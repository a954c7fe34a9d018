#pragma once
// Bike physics comes with the bike subsystem; until then the component the session moves and
// destroys.

#include "platform/engine.h"

namespace vandrell {

class BikeControl : public Component {};

}  // namespace vandrell
