#pragma once

#include <string>
#include <vector>

#include "platform/render/models/gltf_reader.h"
#include "platform/scene/scene.h"

namespace eng {

// The game's models by name: "bike_patrol" is data/models/bike_patrol.glb in the content
// folder. Each file is read once and shared, its plain sub-meshes folded together (all but the
// recolour slots); a missing or malformed one throws ModelError naming it.
class Models {
 public:
  static ModelPtr Get(const std::string& name);
  // Every model in the content folder's models/ folder, by name, sorted.
  static std::vector<std::string> List();
  // Forgets the loaded models (tests that point the content folder elsewhere).
  static void Clear();
};

// Builds a node's mesh as a child of parent at its local origin (the node's own pose is the
// author's pivot, which the parent already stands for); the child is named after the node.
// Throws ModelError when the model has no such node or the node draws nothing.
GameObject& AddModelPart(Scene& scene, Transform& parent, const Model& model, const std::string& nodeName);

}  // namespace eng
