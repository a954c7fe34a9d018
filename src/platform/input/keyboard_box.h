#pragma once

#include "platform/input/input.h"

namespace eng {

// Draws the open text box across the bottom of the screen through Draw2D.
void DrawKeyboardBox(const TouchScreenKeyboard& keyboard);

}  // namespace eng
