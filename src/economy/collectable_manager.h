#pragma once
// Collectables come with the collectables subsystem; until then the instance, the catalogue
// the saved records grow to, and an empty placement.

#include <vector>

#include "economy/collectable_data.h"
#include "platform/engine.h"

namespace vandrell {

class CollectableManager : public Component {
 public:
  using CollectableType = vandrell::CollectableType;

  static inline CollectableManager* instance = nullptr;

  std::vector<CollectableData> collectables;

  void Awake() override {
    if (!instance) instance = this;
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  virtual void SpawnCollectables(int /*mapId*/) {}
  virtual int GetTotalCollected(CollectableType /*type*/, int /*mapId*/) { return 0; }
  virtual int GetTotalAvailable(CollectableType /*type*/, int /*mapId*/) { return 0; }
};

}  // namespace vandrell
