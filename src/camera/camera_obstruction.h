#pragma once

#include "platform/engine.h"

namespace vandrell {

// Keeps the follow camera's lens on the near side of whatever stands between the bike and it:
// a sphere the size of the lens is cast from above the target towards the wanted place; a hit
// pulls the lens in at once, and once the way is clear again it eases back out.
class CameraObstruction {
 public:
  static constexpr float kLensRadius = 0.3f;  // metres, wider than the near plane's corners

  // Where the lens may go this frame on the way from the pivot to where it wants to be.
  Vector3 Clear(const Vector3& pivot, const Vector3& wanted, float udt);
  // The next frame starts from the full distance (a new angle, a jump of the target).
  void Reset() { allowed_ = -1; }
  // The layers the lens keeps out of: the world, the roads, the traffic and loose props, but
  // never the rider, his bike, water or collectables.
  static uint32_t BlockingLayers();

 private:
  float allowed_ = -1;  // metres from the pivot the lens may be; below 0 = no limit yet
};

}  // namespace vandrell
