#pragma once

// Input as game code sees it.

#include "platform/input/input.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"
