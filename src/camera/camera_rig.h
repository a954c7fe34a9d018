#pragma once

#include "platform/engine.h"

namespace vandrell {

// Puts the main camera into the game scene with its companions (water probe, boost view,
// per-layer render distances) and the camera manager, and hooks the manager to the garage
// pose, the underwater overlay and the in-game and garage touch areas. Settings come from
// data/camera.json; the maps and the screens must be in the scene already.
GameObject& BuildCameraRig(Scene& scene);

// The camera's water probe: a small kinematic trigger on "Ignore Raycast" that meets only the
// "Water" layer, with the WaterDetectionHandler that reads it.
void AddWaterProbe(GameObject& eye, float radius);

}  // namespace vandrell
