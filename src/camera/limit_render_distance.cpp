#include "camera/limit_render_distance.h"

#include <array>

namespace vandrell {

void LimitRenderDistance::Awake() {
  SelfCamera = GetComponent<Camera>();
  if (!SelfCamera) return;
  std::array<float, kLayerCount> distances{};
  for (const LayerRenderLimitData& record : RenderLimitData) {
    const int layer = Layers::NameToLayer(record.LayerName);
    // An unknown name is a broken scene; say so rather than index out of range.
    if (layer < 0) {
      Log::Error("Render limit for unknown layer " + record.LayerName);
      continue;
    }
    distances[size_t(layer)] = record.RenderDistance;
  }
  SelfCamera->SetLayerCullDistances(distances);
}

}  // namespace vandrell
