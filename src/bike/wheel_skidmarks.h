#pragma once
// A driven wheel's skid-mark emitter: adds a section every physics step the tyre slides sideways.
// The bike enables it only while the wheel touches the ground.

#include "platform/engine.h"

namespace vandrell {

class Skidmarks;

class WheelSkidmarks : public Component {
 public:
  Ref<GameObject> skidCaller;     // the vehicle's root object
  float startSlipValue = 0.4f;    // sideways slip above which the tyre marks the road
  Ref<Skidmarks> skidmarks;
  int lastSkidmark = -1;          // this wheel's previous section, -1 when no strip runs
  Ref<WheelCollider> wheel_col;

  // One physics step from a ground contact (all zero without one) and the root's velocity
  // (metres per second) over a step of stepSeconds.
  void Emit(const WheelHit& hit, Vector3 rootVelocity, float stepSeconds);

  void Start() override;
  void FixedUpdate() override;

 private:
  bool started_ = false;
};

}  // namespace vandrell
