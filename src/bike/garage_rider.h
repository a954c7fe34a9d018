#pragma once

#include "platform/engine.h"

namespace vandrell {

class RiderConfig;

// The garage stands a rider with his root this high above the floor.
constexpr float kGarageRootAboveFloor = 0.15f;

// Height of a rider's root above the soles when standing straight in the garage's idle pose.
float RiderStandingHeight(const Transform& riderRoot);
// The garage's idle pose: the pelvis raised so that, with the root kGarageRootAboveFloor above
// the floor, the soles touch it.
void StandOnGarageFloor(Transform& riderRoot);

// A copy of the rider standing on the floor beside the garage's bike, turned to face the
// showroom; its animator plays the garage's idle pose. Returns the copy's root.
Transform& StandRiderBeside(Scene& scene, const RiderConfig& rider, const Transform& bike);

}  // namespace vandrell
