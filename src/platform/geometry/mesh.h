#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace eng {

// Axis-aligned box, metres.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(const Vector3& point);
  bool Contains(const Vector3& point) const;
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);
};

// Triangle geometry shared by the renderer (drawing) and physics (static mesh colliders).
// Several sub-meshes index the same vertices; each draws with its own material slot.
struct Mesh {
  std::string name;
  std::vector<Vector3> vertices;   // metres, object space
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;
  std::vector<Color> colors;       // per-vertex colour and alpha (skid marks)
  // Per vertex: metallic and roughness, read by slots whose material asks (Material::vertexFinish).
  std::vector<Vector2> finishes;
  std::vector<Vector2> uv;
  // Per vertex: the surface texture layer (eng::Surface); empty draws every vertex plain.
  std::vector<uint8_t> surfaces;
  std::vector<std::vector<uint32_t>> submeshes{{}};  // triangle index lists
  // Bumped by every change, so the renderer re-uploads and colliders rebuild.
  uint64_t version = 0;

  std::vector<uint32_t>& triangles() { return submeshes[0]; }
  const std::vector<uint32_t>& triangles() const { return submeshes[0]; }
  size_t triangleCount() const;
  Bounds bounds() const;
  void RecalculateNormals();
  void MarkChanged() { ++version; }
  void Clear();
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
