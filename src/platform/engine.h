#pragma once

// The chief header of the engine layer: everything game code may use of the engine.

#include "platform/core/dispatcher.h"
#include "platform/core/engine_runtime.h"
#include "platform/core/lockstep.h"
#include "platform/core/log.h"
#include "platform/core/notification.h"
#include "platform/core/routine.h"
#include "platform/core/secrets.h"
#include "platform/core/time.h"
#include "platform/core/utf8.h"
#include "platform/core/version.h"
#include "platform/geometry/mesh.h"
#include "platform/math/math.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/single_instance.h"
#include "platform/io/content_folder.h"
#include "platform/io/data_folder.h"
#include "platform/io/data_reader.h"
#include "platform/io/files.h"
#include "platform/io/log_file.h"
#include "platform/io/prefs.h"
#include "platform/io/user_folders.h"
#include "platform/physics/physics.h"
#include "platform/anim/anim.h"
#include "platform/render/render.h"
#include "platform/audio/audio.h"
#include "platform/input/input_api.h"
#include "platform/ui/ui.h"

// The game's own code lives in namespace vandrell and sees the engine's names unqualified.
namespace vandrell {
using namespace eng;
}
