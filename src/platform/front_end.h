#pragma once

// What the game's executable needs of the platform beyond the engine and the services: the
// desktop front end, the renderer's viewer scene and ride recordings.

#include "platform/desktop/app_icon.h"
#include "platform/desktop/front_end.h"
#include "platform/desktop/test_scene.h"
#include "platform/input/input_replay.h"
