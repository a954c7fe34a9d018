#pragma once

#include <vector>

#include "platform/engine.h"

namespace vandrell {

// Gives each traffic car copy the next of its kind's looks: one of its body models (a truck or
// a bus on the same chassis) in the next of its colours, so a street of one kind is not all one
// car. Takes turns instead of drawing from the shared random generator, which belongs to the
// simulation; bodies carry no colliders, so what is simulated stays the same.
class TrafficLooks final : public Component {
 public:
  struct Body {
    Ref<MeshRenderer> renderer;
    std::vector<int> paintSlots;
  };
  std::vector<Body> bodies;
  std::vector<Color> colors;

  void Awake() override;

 private:
  static inline size_t turn_ = 0;
};

}  // namespace vandrell
