#pragma once

#include "platform/render/image.h"

namespace eng {

// The game's icon, drawn at any size from the same shapes (a police motorbike under a red and
// blue light bar on a navy tile), so the window and every installed size match without image
// files to keep in step. Edges are smoothed by 4x4 supersampling.
Image DrawAppIcon(int size);

}  // namespace eng
