#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"

namespace eng {

// One node of a loaded model: its pose under its parent and, if it draws, its mesh with one
// material per sub-mesh. Positions are in our left-handed frame (+X right, +Y up, +Z forward).
struct ModelNode {
  std::string name;
  int parent = -1;  // index into Model::nodes, always before this node; -1 = the model's root
  Vector3 position;
  Quaternion rotation = Quaternion::identity;
  Vector3 scale = Vector3::one;
  MeshPtr mesh;                              // empty for a pivot or anchor
  std::vector<Material> materials;           // one per sub-mesh
  std::vector<std::string> materialNames;    // the authored names, matched by recolour slots
};

// A model read from a .glb file; shared, never edited after loading.
struct Model {
  std::string name;  // the file's stem: "bike_patrol" for data/models/bike_patrol.glb
  std::vector<ModelNode> nodes;

  // The node of that name, or nullptr.
  const ModelNode* Find(const std::string& nodeName) const;
  // The sub-mesh slots of a node whose material name starts with prefix ("Paint").
  std::vector<int> SlotsNamed(const ModelNode& node, const std::string& prefix) const;
  size_t TriangleCount() const;
};

using ModelPtr = std::shared_ptr<const Model>;

}  // namespace eng
