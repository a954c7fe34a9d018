#pragma once

#include <vector>

#include "bike/bike_control.h"
#include "platform/engine.h"

namespace vandrell {

// The bike's tail lamp: a dim glow while riding, bright while the bike brakes. The bike's
// physics is added at level entry, so it is looked up once it is there.
class BrakeLight final : public Component {
 public:
  Ref<MeshRenderer> body;
  std::vector<int> slots;
  Color lit;                   // the lamp's emission when braking
  float tailFraction = 0.3f;   // share of that glow while not braking

  void LateUpdate() override;

 private:
  Ref<BikeControl> bike_;
};

}  // namespace vandrell
