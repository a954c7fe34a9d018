#include "platform/render/frustum.h"

#include <cmath>

namespace eng {

Frustum::Frustum(const Matrix4x4& m) {
  // Rows combined as in the usual clip-space extraction: left, right, bottom, top, near, far.
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  auto add = [](Vector4 a, Vector4 b, float s) {
    return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
  };
  planes_ = {add(r3, r0, 1), add(r3, r0, -1), add(r3, r1, 1),
             add(r3, r1, -1), add(r3, r2, 1), add(r3, r2, -1)};
}

bool Frustum::Intersects(const Bounds& box) const {
  const Vector3 c = box.center, e = box.extents;
  for (const Vector4& p : planes_) {
    const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
    const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
    if (distance + reach < 0) return false;
  }
  return true;
}

}  // namespace eng
