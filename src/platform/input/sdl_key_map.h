#pragma once

#include "platform/input/key_code.h"

namespace eng {

// SDL's key symbol to our key code; None for keys we do not name.
KeyCode KeyCodeFromSdl(int sdlKeycode);

}  // namespace eng
