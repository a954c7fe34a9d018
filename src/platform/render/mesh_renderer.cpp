#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/render/live_set.h"

namespace eng {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), materials_(other.materials_) {}

MeshRenderer::~MeshRenderer() { LiveSet<MeshRenderer>::Remove(this); }

Material& MeshRenderer::material() {
  if (materials_.empty()) materials_.emplace_back();
  return materials_.front();
}

void MeshRenderer::OnEnable() { LiveSet<MeshRenderer>::Add(this); }

void MeshRenderer::OnDisable() { LiveSet<MeshRenderer>::Remove(this); }

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh() || filter->mesh()->vertices.empty()) {
    return {transform().position(), Vector3::zero};
  }
  const Bounds local = filter->mesh()->bounds();
  const Matrix4x4 m = transform().localToWorldMatrix();
  // The eight corners of the local box, transformed, bound the world box.
  Bounds world{m.MultiplyPoint3x4(local.center), Vector3::zero};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                         i & 4 ? local.max().z : local.min().z);
    world.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return world;
}

}  // namespace eng
