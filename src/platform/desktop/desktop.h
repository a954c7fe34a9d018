#pragma once

// Choosing and starting the desktop front end (window, offscreen or headless).

#include "platform/desktop/front_end.h"
