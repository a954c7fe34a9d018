#pragma once

#include "platform/engine.h"

namespace vandrell {

// Creates the game's scene in start-up order: the catalogues and the cloud start-up first, then
// the saved records (which size their lists from the catalogues), then every other manager and
// the maps, all before the first frame runs any start step.
void BuildGameScene(Engine& engine);

}  // namespace vandrell
