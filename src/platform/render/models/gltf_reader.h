#pragma once

#include <filesystem>
#include <stdexcept>

#include "platform/render/models/model.h"

namespace eng {

// A model file that is missing or cannot be read; what() names the file and the fault.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a glTF 2.0 binary (.glb): node tree, triangle meshes with normals, and the materials'
// base colour, metallic, roughness and emissive factors. Throws ModelError.
ModelPtr ReadGlb(const std::filesystem::path& file);

}  // namespace eng
