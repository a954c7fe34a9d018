#pragma once

#include <array>

#include "platform/geometry/mesh.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector4.h"

namespace eng {

// The six planes of a view-projection matrix, pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Matrix4x4& viewProjection);
  // False only when the box is wholly outside one plane (conservative).
  bool Intersects(const Bounds& box) const;

 private:
  std::array<Vector4, 6> planes_;
};

}  // namespace eng
