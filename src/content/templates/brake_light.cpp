#include "content/templates/brake_light.h"

namespace vandrell {

void BrakeLight::LateUpdate() {
  if (!body) return;
  if (!bike_) bike_ = GetComponent<BikeControl>();
  // The brake pedal is a negative throttle while rolling forwards; the handbrake is Braking.
  const bool braking = bike_ && !bike_->Crashed && (bike_->Braking || (bike_->Acceleration < 0 && !bike_->Backwards));
  const Color glow = braking ? lit : lit * tailFraction;
  std::vector<Material>& materials = body->materials();
  for (int slot : slots)
    if (slot >= 0 && static_cast<size_t>(slot) < materials.size()) materials[size_t(slot)].emission = glow;
}

}  // namespace vandrell
