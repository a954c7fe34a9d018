#pragma once

#include <string>
#include <vector>

#include "platform/render/models/model.h"

namespace eng {

// A copy of model in which each node's plain sub-meshes (untextured, opaque, not glowing) are
// drawn as one, their base colour, metallic and roughness carried by the vertices. Sub-meshes whose material name starts with one of keep stay
// their own slots, so they can still be recoloured at run time. Saves a draw call per folded
// sub-mesh; what is drawn looks the same.
ModelPtr MergePlainSubMeshes(const Model& model, const std::vector<std::string>& keep);

}  // namespace eng
