#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/live_set.h"

namespace eng {

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Component(other), materials_(other.materials_) {}

MeshRenderer::~MeshRenderer() { LiveSet<MeshRenderer>::Remove(this); }

Material& MeshRenderer::material() {
  if (materials_.empty()) materials_.emplace_back();
  return materials_.front();
}

void MeshRenderer::OnEnable() { LiveSet<MeshRenderer>::Place(this, !gameObject().parkedInHierarchy()); }

void MeshRenderer::OnParkedChanged(bool parked) { LiveSet<MeshRenderer>::Place(this, !parked); }

void MeshRenderer::OnDisable() { LiveSet<MeshRenderer>::Remove(this); }

Bounds MeshRenderer::bounds() const { return BoundsFor(transform().localToWorldMatrix()); }

const MeshFilter* MeshRenderer::meshFilter() const {
  const uint32_t version = gameObject().componentsVersion();
  if (version != filterVersion_) {
    filter_ = GetComponent<MeshFilter>();
    filterVersion_ = version;
  }
  return filter_;
}

Bounds MeshRenderer::BoundsFor(const Matrix4x4& m) const {
  const MeshFilter* filter = meshFilter();
  if (!filter || !filter->mesh() || filter->mesh()->vertices.empty()) {
    return {m.MultiplyPoint3x4(Vector3::zero), Vector3::zero};
  }
  const Mesh* mesh = filter->mesh().get();
  if (mesh != boundsMesh_ || mesh->version != boundsVersion_) {
    localBounds_ = mesh->bounds();
    boundsMesh_ = mesh;
    boundsVersion_ = mesh->version;
  }
  const Bounds& local = localBounds_;
  // The box around the transformed local box: its centre moved, and each world half-extent
  // the sum of the local ones weighted by the absolute matrix entries.
  const Vector3& e = local.extents;
  Vector3 extents;
  for (int row = 0; row < 3; ++row) {
    extents[row] = std::fabs(m.m(row, 0)) * e.x + std::fabs(m.m(row, 1)) * e.y + std::fabs(m.m(row, 2)) * e.z;
  }
  return {m.MultiplyPoint3x4(local.center), extents};
}

}  // namespace eng
