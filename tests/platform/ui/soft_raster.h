#pragma once

#include "platform/render/image.h"

namespace eng {

// Draws this frame's Draw2D queue into a picture on the CPU, the way the overlay pass does:
// triangles in submission order, bilinear texture reads times the vertex colour, straight
// alpha blending, scissored by each batch's clip rectangle.
Image RasteriseDraw2D(int width, int height, Color32 background);

}  // namespace eng
