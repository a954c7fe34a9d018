#pragma once

#include <cstdint>

#include "platform/math/color.h"

namespace eng {

using TextureId = uint32_t;  // 0 = built-in 1x1 white

// How one sub-mesh slot is shaded: lit colour, plus emission that ignores light (lamps).
struct Material {
  Color color = Color::white;      // multiplied by vertex colours and the texture
  Color emission = Color::black;   // added after lighting, unaffected by the sun
  TextureId texture = 0;
  float metallic = 0.0f;   // 0 plastic and paint .. 1 bare metal: tints the highlight
  float roughness = 1.0f;  // 1 matte .. 0 mirror-smooth: how sharp and strong the sun's highlight
  // Metallic and roughness come from the mesh's per-vertex finishes instead (a model's plain
  // parts folded into one sub-mesh).
  bool vertexFinish = false;
  bool transparent = false;        // alpha-blended after the opaque pass, no depth writes
  bool additive = false;           // with transparent: adds its light instead (flames, glows)
  // With transparent: > 0 fades the faces seen head-on, leaving a glowing rim (the power
  // sharpens it), so what is inside the shape stays visible.
  float rim = 0.0f;
};

}  // namespace eng
