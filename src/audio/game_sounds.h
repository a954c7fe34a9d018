#pragma once

#include "audio/sound_manager.h"

namespace vandrell {

// Gives the sound manager its two mixers and one source per listed sound, with the
// synthesised clips; sounds the game never plays stay empty entries.
void BuildGameSounds(SoundManager& manager);

}  // namespace vandrell
