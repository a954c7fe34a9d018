#include "platform/render/models/plain_merge.h"

#include <map>

namespace eng {
namespace {

bool Kept(const std::string& name, const std::vector<std::string>& keep) {
  for (const std::string& prefix : keep)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

bool Plain(const Material& m, const std::string& name, const std::vector<std::string>& keep) {
  return m.texture == 0 && !m.transparent && !m.additive && m.rim == 0.0f && m.emission == Color::black &&
         m.color.a >= 1.0f && !Kept(name, keep);
}

void MergeNode(ModelNode& node, const std::vector<std::string>& keep) {
  const Mesh& source = *node.mesh;
  const size_t slots = source.submeshes.size();
  // The plain slots, in authored order; they fold into the first.
  std::vector<size_t> plain;
  std::vector<bool> folded(slots, false);
  for (size_t s = 0; s < slots; ++s)
    if (Plain(node.materials[s], node.materialNames[s], keep)) plain.push_back(s);
  if (plain.size() < 2) return;
  for (size_t s : plain) folded[s] = true;

  auto mesh = std::make_shared<Mesh>(source);
  mesh->colors.resize(mesh->vertices.size(), Color::white);
  mesh->finishes.resize(mesh->vertices.size(), Vector2(0.0f, 1.0f));
  // A vertex two folded slots share would need two finishes: the second slot gets a copy. So
  // does one a slot left alone draws too (-2), which must stay white.
  std::vector<int> colouredBy(mesh->vertices.size(), -1);
  for (size_t s = 0; s < slots; ++s)
    if (!folded[s])
      for (uint32_t v : source.submeshes[s])
        if (v < colouredBy.size()) colouredBy[v] = -2;
  auto colourVertex = [&](uint32_t v, size_t slot) -> uint32_t {
    if (colouredBy[v] == static_cast<int>(slot)) return v;
    uint32_t target = v;
    if (colouredBy[v] != -1) {
      target = static_cast<uint32_t>(mesh->vertices.size());
      mesh->vertices.push_back(source.vertices[v]);
      if (v < source.normals.size()) mesh->normals.push_back(source.normals[v]);
      if (v < source.tangents.size()) mesh->tangents.push_back(source.tangents[v]);
      if (v < source.uv.size()) mesh->uv.push_back(source.uv[v]);
      if (v < source.surfaces.size()) mesh->surfaces.push_back(source.surfaces[v]);
      mesh->colors.push_back(Color::white);
      mesh->finishes.emplace_back(0.0f, 1.0f);
      colouredBy.push_back(-1);
    }
    colouredBy[target] = static_cast<int>(slot);
    const Material& material = node.materials[slot];
    mesh->colors[target] = (v < source.colors.size() ? source.colors[v] : Color::white) * material.color;
    mesh->finishes[target] = Vector2(material.metallic, material.roughness);
    return target;
  };

  std::vector<std::vector<uint32_t>> submeshes;
  std::vector<Material> materials;
  std::vector<std::string> names;
  for (size_t s = 0; s < slots; ++s) {
    if (!folded[s]) {
      submeshes.push_back(source.submeshes[s]);
      materials.push_back(node.materials[s]);
      names.push_back(node.materialNames[s]);
      continue;
    }
    if (plain.front() != s) continue;  // folded into the first plain slot
    std::vector<uint32_t> triangles;
    std::string name;
    for (size_t member : plain) {
      std::vector<uint32_t> remapped = source.submeshes[member];
      // Each vertex once per slot, even where the slot's triangles share it.
      std::map<uint32_t, uint32_t> copies;
      for (uint32_t& v : remapped) {
        auto [it, added] = copies.emplace(v, 0);
        if (added) it->second = colourVertex(v, member);
        v = it->second;
      }
      triangles.insert(triangles.end(), remapped.begin(), remapped.end());
      name += (name.empty() ? "" : "+") + node.materialNames[member];
    }
    Material folds = node.materials[s];
    folds.color = Color::white;
    folds.vertexFinish = true;
    submeshes.push_back(std::move(triangles));
    materials.push_back(folds);
    names.push_back(std::move(name));
  }
  mesh->submeshes = std::move(submeshes);
  mesh->MarkChanged();
  node.mesh = std::move(mesh);
  node.materials = std::move(materials);
  node.materialNames = std::move(names);
}

}  // namespace

ModelPtr MergePlainSubMeshes(const Model& model, const std::vector<std::string>& keep) {
  auto merged = std::make_shared<Model>(model);
  for (ModelNode& node : merged->nodes)
    if (node.mesh && node.materials.size() == node.mesh->submeshes.size()) MergeNode(node, keep);
  return merged;
}

}  // namespace eng
