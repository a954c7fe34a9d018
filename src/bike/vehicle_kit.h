#pragma once
// What the game asks of a physics-kit vehicle. No kit is shipped: a kit's components derive
// from these, and a vehicle without them still resets, flips and wraps.

#include "platform/engine.h"

namespace vandrell {

class KitVehicleController : public Component {
 public:
  virtual float currentSpeed() const = 0;  // metres per second
};

class KitVehicleDamage : public Component {
 public:
  virtual void Repair() = 0;
};

class KitVehicleAudio : public Component {};

class KitVehicleTireEffects : public Component {
 public:
  virtual bool isSkidding() const = 0;
};

}  // namespace vandrell
