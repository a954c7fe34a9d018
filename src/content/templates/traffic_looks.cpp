#include "content/templates/traffic_looks.h"

namespace vandrell {

void TrafficLooks::Awake() {
  if (bodies.empty()) return;
  const size_t turn = turn_++;
  const size_t chosen = turn % bodies.size();
  for (size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].renderer) bodies[i].renderer->gameObject().SetActive(i == chosen);
  MeshRenderer* renderer = bodies[chosen].renderer.get();
  if (!renderer || colors.empty()) return;
  // Colours step once per full round of bodies, so every body meets every colour.
  const Color& color = colors[(turn / bodies.size()) % colors.size()];
  std::vector<Material>& materials = renderer->materials();
  for (int slot : bodies[chosen].paintSlots)
    if (slot >= 0 && static_cast<size_t>(slot) < materials.size()) materials[size_t(slot)].color = color;
}

}  // namespace vandrell
