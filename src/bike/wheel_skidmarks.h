#pragma once
// Skid marks come with their own work item; until then the rear wheel's emitter is a component
// the bike switches on and off with ground contact.

#include "platform/engine.h"

namespace vandrell {

class WheelSkidmarks : public Component {};

}  // namespace vandrell
