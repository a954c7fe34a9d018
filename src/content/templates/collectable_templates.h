#pragma once

#include "economy/collectable_manager.h"
#include "platform/engine.h"

namespace vandrell {

// The donut, badge and stunt-jump marker the collectables are copied from, each with its pick-up
// trigger on the "Collectable" layer, and the glow put under every one. Templates stay inactive.
void BuildCollectableTemplates(Scene& scene, CollectableManager& collectables);

}  // namespace vandrell
