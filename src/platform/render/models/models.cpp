#include "platform/render/models/models.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/io/content_folder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/models/plain_merge.h"

namespace eng {
namespace {

struct Cache {
  std::mutex mutex;
  std::map<std::string, ModelPtr> models;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::filesystem::path Folder() { return ContentFolder() / "models"; }

// Material names the game changes at run time (the workshop's paint, rims and tyres, the brake
// lamp that brightens): their slots stay apart when plain sub-meshes are folded together.
const std::vector<std::string>& RecolourSlots() {
  static const std::vector<std::string> slots = {"Paint", "Rim", "Tyre", "BrakeLight"};
  return slots;
}

}  // namespace

ModelPtr Models::Get(const std::string& name) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.models.find(name); it != cache.models.end()) return it->second;
  // Names come from our own data files, but a path in one would read outside the folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw ModelError("model \"" + name + "\": not a model name");
  ModelPtr model = MergePlainSubMeshes(*ReadGlb(Folder() / (name + ".glb")), RecolourSlots());
  cache.models.emplace(name, model);
  return model;
}

std::vector<std::string> Models::List() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error))
    if (entry.path().extension() == ".glb") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Models::Clear() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.models.clear();
}

GameObject& AddModelPart(Scene& scene, Transform& parent, const Model& model, const std::string& nodeName) {
  const ModelNode* node = model.Find(nodeName);
  if (!node || !node->mesh) throw ModelError("model " + model.name + ".glb: no mesh node \"" + nodeName + "\"");
  GameObject& part = scene.CreateObject(nodeName, &parent);
  part.SetLayer(parent.gameObject().layer());
  part.AddComponent<MeshFilter>(node->mesh);
  part.AddComponent<MeshRenderer>().SetMaterials(node->materials);
  return part;
}

}  // namespace eng
