// glTF 2.0 binaries through tinygltf. glTF is right-handed with +X to the model's left; ours is
// left-handed with +X to the right, so X is mirrored and every triangle's winding turned back.
#include "platform/render/models/gltf_reader.h"

#include <tiny_gltf.h>

#include <cstring>

namespace eng {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  throw ModelError("model " + file.filename().string() + ": " + why);
}

// Reads one accessor as floats (components per element given), checking its type and range.
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int index, int components,
                              const std::filesystem::path& file, const char* what) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) Fail(file, std::string("no ") + what);
  const tinygltf::Accessor& accessor = gltf.accessors[index];
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
      tinygltf::GetNumComponentsInType(accessor.type) != components)
    Fail(file, std::string(what) + " is not stored as floats of the expected width");
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size()))
    Fail(file, std::string(what) + " has no data");
  const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
  const tinygltf::Buffer& buffer = gltf.buffers.at(view.buffer);
  const size_t element = sizeof(float) * components;
  const size_t stride = view.byteStride ? view.byteStride : element;
  const size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count == 0 || stride < element ||
      start + stride * (accessor.count - 1) + element > buffer.data.size() ||
      accessor.byteOffset + stride * (accessor.count - 1) + element > view.byteLength)
    Fail(file, std::string(what) + " runs past its buffer");
  std::vector<float> out(accessor.count * components);
  for (size_t i = 0; i < accessor.count; ++i)
    std::memcpy(&out[i * components], buffer.data.data() + start + i * stride, element);
  return out;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& gltf, int index, size_t vertexCount,
                                  const std::filesystem::path& file) {
  if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) Fail(file, "a primitive has no indices");
  const tinygltf::Accessor& accessor = gltf.accessors[index];
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  if ((size != 1 && size != 2 && size != 4) || accessor.type != TINYGLTF_TYPE_SCALAR || accessor.count % 3 != 0)
    Fail(file, "indices are not a list of triangles");
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size()))
    Fail(file, "indices have no data");
  const tinygltf::BufferView& view = gltf.bufferViews[accessor.bufferView];
  const tinygltf::Buffer& buffer = gltf.buffers.at(view.buffer);
  const size_t stride = view.byteStride ? view.byteStride : size;
  const size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count == 0 || start + stride * (accessor.count - 1) + size > buffer.data.size())
    Fail(file, "indices run past their buffer");
  std::vector<uint32_t> out(accessor.count);
  for (size_t i = 0; i < accessor.count; ++i) {
    const unsigned char* at = buffer.data.data() + start + i * stride;
    uint32_t value = 0;
    if (size == 1) value = *at;
    else if (size == 2) { uint16_t v; std::memcpy(&v, at, 2); value = v; }
    else std::memcpy(&value, at, 4);
    if (value >= vertexCount) Fail(file, "an index points past the vertices");
    out[i] = value;
  }
  // Mirroring X turns every triangle inside out: swap two corners back.
  for (size_t i = 0; i + 2 < out.size(); i += 3) std::swap(out[i + 1], out[i + 2]);
  return out;
}

Material ReadMaterial(const tinygltf::Model& gltf, int index, std::string& name) {
  Material material;
  if (index < 0 || index >= static_cast<int>(gltf.materials.size())) return material;
  const tinygltf::Material& m = gltf.materials[index];
  name = m.name;
  const auto& pbr = m.pbrMetallicRoughness;
  if (pbr.baseColorFactor.size() == 4)
    material.color = Color(static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                           static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
  material.metallic = static_cast<float>(pbr.metallicFactor);
  material.roughness = static_cast<float>(pbr.roughnessFactor);
  if (m.emissiveFactor.size() == 3) {
    float strength = 1.0f;  // KHR_materials_emissive_strength lets lamps glow brighter than 1
    if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end() &&
        it->second.Has("emissiveStrength"))
      strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
    material.emission = Color(static_cast<float>(m.emissiveFactor[0]) * strength,
                              static_cast<float>(m.emissiveFactor[1]) * strength,
                              static_cast<float>(m.emissiveFactor[2]) * strength, 1);
  }
  if (m.alphaMode == "BLEND") material.transparent = true;
  return material;
}

void ReadMesh(const tinygltf::Model& gltf, int index, ModelNode& node, const std::filesystem::path& file) {
  if (index < 0 || index >= static_cast<int>(gltf.meshes.size())) Fail(file, "node " + node.name + " names no mesh");
  auto mesh = std::make_shared<Mesh>();
  mesh->name = gltf.meshes[index].name;
  mesh->submeshes.clear();
  for (const tinygltf::Primitive& primitive : gltf.meshes[index].primitives) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) Fail(file, "mesh " + mesh->name + " is not made of triangles");
    auto position = primitive.attributes.find("POSITION");
    auto normal = primitive.attributes.find("NORMAL");
    if (position == primitive.attributes.end() || normal == primitive.attributes.end())
      Fail(file, "mesh " + mesh->name + " lacks positions or normals");
    const std::vector<float> p = ReadFloats(gltf, position->second, 3, file, "positions");
    const std::vector<float> n = ReadFloats(gltf, normal->second, 3, file, "normals");
    if (n.size() != p.size()) Fail(file, "mesh " + mesh->name + " has fewer normals than positions");
    const size_t base = mesh->vertices.size();
    const size_t count = p.size() / 3;
    for (size_t i = 0; i < count; ++i) {
      mesh->vertices.emplace_back(-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
      mesh->normals.emplace_back(-n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
      mesh->uv.emplace_back(0.0f, 0.0f);
    }
    std::vector<uint32_t> triangles = ReadIndices(gltf, primitive.indices, count, file);
    for (uint32_t& i : triangles) i += static_cast<uint32_t>(base);
    mesh->submeshes.push_back(std::move(triangles));
    std::string materialName;
    node.materials.push_back(ReadMaterial(gltf, primitive.material, materialName));
    node.materialNames.push_back(std::move(materialName));
  }
  if (mesh->submeshes.empty()) Fail(file, "mesh " + mesh->name + " has no primitives");
  node.mesh = std::move(mesh);
}

void ReadNode(const tinygltf::Model& gltf, int index, int parent, Model& model, const std::filesystem::path& file,
              int depth) {
  if (index < 0 || index >= static_cast<int>(gltf.nodes.size())) Fail(file, "a node index is out of range");
  if (depth > 64) Fail(file, "the node tree is deeper than 64 or loops");
  const tinygltf::Node& source = gltf.nodes[index];
  ModelNode node;
  node.name = source.name;
  node.parent = parent;
  if (!source.matrix.empty()) Fail(file, "node " + source.name + " uses a matrix; export translation, rotation, scale");
  if (source.translation.size() == 3)
    node.position = Vector3(-static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                            static_cast<float>(source.translation[2]));
  if (source.rotation.size() == 4)  // mirrored in X: the axis's y and z flip sign
    node.rotation = Quaternion(static_cast<float>(source.rotation[0]), -static_cast<float>(source.rotation[1]),
                               -static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3]));
  if (source.scale.size() == 3)
    node.scale = Vector3(static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                         static_cast<float>(source.scale[2]));
  if (source.mesh >= 0) ReadMesh(gltf, source.mesh, node, file);
  model.nodes.push_back(std::move(node));
  const int self = static_cast<int>(model.nodes.size()) - 1;
  for (int child : source.children) ReadNode(gltf, child, self, model, file, depth + 1);
}

}  // namespace

ModelPtr ReadGlb(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) Fail(file, "file not found");
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string err, warn;
  if (!loader.LoadBinaryFromFile(&gltf, &err, &warn, file.string()))
    Fail(file, "not a readable glTF binary (" + (err.empty() ? std::string("unknown fault") : err) + ")");
  auto model = std::make_shared<Model>();
  model->name = file.stem().string();
  if (gltf.scenes.empty()) Fail(file, "holds no scene");
  const int scene = gltf.defaultScene >= 0 && gltf.defaultScene < static_cast<int>(gltf.scenes.size())
                        ? gltf.defaultScene : 0;
  for (int root : gltf.scenes[scene].nodes) ReadNode(gltf, root, -1, *model, file, 0);
  if (model->nodes.empty()) Fail(file, "its scene is empty");
  return model;
}

const ModelNode* Model::Find(const std::string& nodeName) const {
  for (const ModelNode& node : nodes)
    if (node.name == nodeName) return &node;
  return nullptr;
}

std::vector<int> Model::SlotsNamed(const ModelNode& node, const std::string& prefix) const {
  std::vector<int> slots;
  for (size_t i = 0; i < node.materialNames.size(); ++i)
    if (node.materialNames[i].rfind(prefix, 0) == 0) slots.push_back(static_cast<int>(i));
  return slots;
}

size_t Model::TriangleCount() const {
  size_t count = 0;
  for (const ModelNode& node : nodes)
    if (node.mesh) count += node.mesh->triangleCount();
  return count;
}

}  // namespace eng
