#pragma once
// Gives each render layer of the camera on this object its own culling distance.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace vandrell {

struct LayerRenderLimitData {
  std::string LayerName;
  float RenderDistance = 0;  // metres; 0 = the far plane
};

class LimitRenderDistance : public Component {
 public:
  LimitRenderDistance() = default;
  LimitRenderDistance(const LimitRenderDistance&) = default;

  Ref<Camera> SelfCamera;
  std::vector<LayerRenderLimitData> RenderLimitData;

  // Applied at creation, so the records go on before the object wakes.
  void Awake() override;
};

}  // namespace vandrell
