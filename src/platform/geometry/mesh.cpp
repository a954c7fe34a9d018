#include "platform/geometry/mesh.h"

#include <algorithm>

namespace eng {

void Bounds::Encapsulate(const Vector3& point) {
  *this = FromMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
  return {(min + max) * 0.5f, (max - min) * 0.5f};
}

size_t Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : submeshes) n += s.size() / 3;
  return n;
}

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  return Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero);
  for (const auto& sub : submeshes) {
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vector3& a = vertices[sub[i]];
      const Vector3& b = vertices[sub[i + 1]];
      const Vector3& c = vertices[sub[i + 2]];
      // Clockwise front faces in a left-handed world.
      Vector3 n = Vector3::Cross(b - a, c - a);
      normals[sub[i]] += n;
      normals[sub[i + 1]] += n;
      normals[sub[i + 2]] += n;
    }
  }
  for (auto& n : normals) n = n.normalized();
  MarkChanged();
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  colors.clear();
  finishes.clear();
  uv.clear();
  surfaces.clear();
  submeshes.assign(1, {});
  MarkChanged();
}

}  // namespace eng
