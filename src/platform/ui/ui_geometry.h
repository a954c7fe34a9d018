#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace eng {

// Index into UiTextureStore; 0 draws untextured (white).
using UiTextureId = int;

// One textured rectangle in a widget's local space (UI units, y up). uvMin is the texture's
// top-left corner of the picture (v grows downwards, as images are stored).
struct UiQuad {
  UiTextureId texture = 0;
  Vector2 min, max;
  Vector2 uvMin{0, 0}, uvMax{1, 1};
  Color color = Color::white;
  bool snapToPixels = false;  // glyphs: keep their pixel size exactly, on whole pixels
  bool pointsSideways = false;  // turned round (uv flipped) where the widget is mirrored
};

struct UiMesh {
  std::vector<UiQuad> quads;

  // False (and nothing added) for an empty rectangle.
  bool Add(UiTextureId texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
           Color color, bool snapToPixels = false) {
    if (max.x <= min.x || max.y <= min.y) return false;
    quads.push_back({texture, min, max, uvMin, uvMax, color, snapToPixels});
    return true;
  }
  void Clear() { quads.clear(); }
};

}  // namespace eng
