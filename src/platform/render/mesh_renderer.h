#pragma once

#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/render/material.h"
#include "platform/scene/scene.h"

namespace eng {

// Holds the mesh an object draws. Copies share the mesh (templates share geometry); replace it
// with a fresh Mesh to give a copy its own.
class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr mesh) : mesh_(std::move(mesh)) {}
  const MeshPtr& mesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

 private:
  MeshPtr mesh_;
};

// Draws the MeshFilter's mesh on the same object, one material per sub-mesh slot (the last
// material serves any further slots).
class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(Material material) : materials_{material} {}
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  const std::vector<Material>& materials() const { return materials_; }
  std::vector<Material>& materials() { return materials_; }
  void SetMaterials(std::vector<Material> materials) { materials_ = std::move(materials); }
  Material& material();  // the first slot, created on demand
  void SetColor(const Color& color) { material().color = color; }

  // In at least one camera's view at the last render.
  bool isVisible() const { return visible_; }
  // The MeshFilter on the same object, if any; looked up again only when its components change.
  const MeshFilter* meshFilter() const;
  // World-space box around the mesh, metres.
  Bounds bounds() const;
  // The same for a given local-to-world matrix (the renderer already has it).
  Bounds BoundsFor(const Matrix4x4& localToWorld) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnParkedChanged(bool parked) override;

 private:
  friend class RenderSystem;
  std::vector<Material> materials_{Material{}};
  bool visible_ = false;
  uint64_t listedStamp_ = 0;  // the render system's mark: in this frame's list
  // The mesh's own box, kept until the mesh or its version changes (big static meshes).
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable uint64_t boundsVersion_ = 0;
  mutable Bounds localBounds_;
  mutable const MeshFilter* filter_ = nullptr;
  mutable uint32_t filterVersion_ = ~0u;
};

}  // namespace eng
