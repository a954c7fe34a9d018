#include "platform/render/gl/gl_device.h"

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/log.h"
#include "platform/render/gl/gl_overlay.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/quality_settings.h"
#include "platform/render/surface_patterns.h"

namespace eng {

namespace {

struct MeshVertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
  float surface;  // eng::Surface layer
  float finish[2];  // metallic, roughness, for materials that take them per vertex
};

constexpr GLenum kSurfaceUnit = GL_TEXTURE1;
// Two triangles over a square, corners in -1..1.
constexpr float kQuadCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
static_assert(static_cast<int>(Surface::Water) == 6, "the mesh shader names the water layer kWater");

void SetColor3(GLint location, const Color& c) { gl::Uniform3f(location, c.r, c.g, c.b); }

// Upper-left 3x3 of the inverse transpose, column-major, for normals under any scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  const Matrix4x4 n = model.inverse().transpose();
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = n.m(row, col);
  }
}

void AttribPointer(GLuint index, GLint size, GLsizei stride, size_t offset) {
  gl::EnableVertexAttribArray(index);
  gl::VertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

GlDevice::GlDevice(std::function<void()> swapBuffers) : swapBuffers_(std::move(swapBuffers)) {}

GlDevice::~GlDevice() {
  overlay_.reset();
  for (auto& [key, mesh] : meshes_) {
    gl::DeleteVertexArrays(1, &mesh.vao);
    gl::DeleteBuffers(1, &mesh.vbo);
    gl::DeleteBuffers(1, &mesh.ibo);
  }
  if (whiteTexture_) gl::DeleteTextures(1, &whiteTexture_);
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
  if (billboardVao_) gl::DeleteVertexArrays(1, &billboardVao_);
  if (billboardVbo_) gl::DeleteBuffers(1, &billboardVbo_);
  if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
}

std::unique_ptr<GlDevice> GlDevice::Create(gl::ProcLoader loader, std::function<void()> swapBuffers) {
  if (!gl::Load(loader)) return nullptr;
  std::unique_ptr<GlDevice> device(new GlDevice(std::move(swapBuffers)));
  if (!device->Init()) return nullptr;
  return device;
}

bool GlDevice::Init() {
  meshProgram_ = std::make_unique<GlProgram>(gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, "mesh");
  billboardProgram_ =
      std::make_unique<GlProgram>(gl_shaders::kBillboardVertex, gl_shaders::kBillboardFragment, "billboard");
  skyProgram_ = std::make_unique<GlProgram>(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky");
  if (!meshProgram_->valid() || !billboardProgram_->valid() || !skyProgram_->valid()) return false;
  GlProgram& p = *meshProgram_;
  mu_ = {p.Uniform("uViewProj"), p.Uniform("uEye"), p.Uniform("uTexture"),
         p.Uniform("uSunDirection"), p.Uniform("uSunColor"), p.Uniform("uAmbient"),
         p.Uniform("uSurfaces"), p.Uniform("uSkyHorizon"), p.Uniform("uTime")};
  gl::GenBuffers(1, &instanceVbo_);

  const uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &whiteTexture_);
  gl::BindTexture(GL_TEXTURE_2D, whiteTexture_);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  gl::GenVertexArrays(1, &emptyVao_);
  gl::GenVertexArrays(1, &billboardVao_);
  gl::GenBuffers(1, &billboardVbo_);
  gl::BindVertexArray(billboardVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  const GLsizei stride = sizeof(BillboardVertex);
  AttribPointer(0, 3, stride, offsetof(BillboardVertex, position));
  AttribPointer(1, 2, stride, offsetof(BillboardVertex, uv));
  AttribPointer(2, 4, stride, offsetof(BillboardVertex, color));
  gl::BindVertexArray(0);

  const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  softwareRaster_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                    name.find("Software") != std::string::npos;
  if (softwareRaster_) Log::Info("Software renderer (" + name + "): multisampling only when asked for");
  shadowMap_ = std::make_unique<GlShadowMap>();
  if (!shadowMap_->valid()) return false;
  overlay_ = std::make_unique<GlOverlay>(whiteTexture_);
  return overlay_->valid();
}

GlDevice::GpuMesh& GlDevice::Upload(const MeshPtr& mesh) {
  GpuMesh& gpu = meshes_[mesh.get()];
  // A new mesh at the address of a freed one must not reuse the old upload.
  if (gpu.source.lock() == mesh && gpu.version == mesh->version) return gpu;
  gpu.source = mesh;
  gpu.version = mesh->version;
  if (!gpu.vao) {
    gl::GenVertexArrays(1, &gpu.vao);
    gl::GenBuffers(1, &gpu.vbo);
    gl::GenBuffers(1, &gpu.ibo);
  }
  std::vector<MeshVertex> vertices(mesh->vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    MeshVertex& v = vertices[i];
    const Vector3& p = mesh->vertices[i];
    const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up;
    const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white;
    const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2::zero;
    const float surface = i < mesh->surfaces.size() ? static_cast<float>(mesh->surfaces[i]) : 0.0f;
    const Vector2 finish = i < mesh->finishes.size() ? mesh->finishes[i] : Vector2(0.0f, 1.0f);
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}, surface, {finish.x, finish.y}};
  }
  std::vector<uint32_t> indices;
  gpu.submeshes.clear();
  for (const auto& sub : mesh->submeshes) {
    gpu.submeshes.emplace_back(indices.size(), sub.size() - sub.size() % 3);
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const bool inRange = sub[i] < vertices.size() && sub[i + 1] < vertices.size() && sub[i + 2] < vertices.size();
      indices.insert(indices.end(), {inRange ? sub[i] : 0u, inRange ? sub[i + 1] : 0u, inRange ? sub[i + 2] : 0u});
    }
  }
  gl::BindVertexArray(gpu.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  AttribPointer(0, 3, stride, offsetof(MeshVertex, position));
  AttribPointer(1, 3, stride, offsetof(MeshVertex, normal));
  AttribPointer(2, 4, stride, offsetof(MeshVertex, color));
  AttribPointer(3, 2, stride, offsetof(MeshVertex, uv));
  AttribPointer(13, 1, stride, offsetof(MeshVertex, surface));
  AttribPointer(14, 2, stride, offsetof(MeshVertex, finish));
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei instanceStride = sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column) {
    AttribPointer(4 + column, 4, instanceStride, offsetof(Instance, model) + column * 4 * sizeof(float));
  }
  for (GLuint column = 0; column < 3; ++column) {
    AttribPointer(8 + column, 3, instanceStride, offsetof(Instance, normal) + column * 3 * sizeof(float));
  }
  AttribPointer(11, 4, instanceStride, offsetof(Instance, color));
  AttribPointer(12, 3, instanceStride, offsetof(Instance, emission));
  AttribPointer(15, 4, instanceStride, offsetof(Instance, finish));
  for (GLuint a = 4; a <= 12; ++a) gl::VertexAttribDivisor(a, 1);
  gl::VertexAttribDivisor(15, 1);
  gl::BindVertexArray(0);
  return gpu;
}

void GlDevice::PruneMeshes() {
  if (++framesSincePrune_ < 120) return;
  framesSincePrune_ = 0;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      gl::DeleteVertexArrays(1, &it->second.vao);
      gl::DeleteBuffers(1, &it->second.vbo);
      gl::DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlDevice::BeginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  cleared_ = false;
  const bool multisample = !softwareRaster_ || QualitySettings::msaaOnSoftwareRaster();
  msaa_.Begin(width, height, multisample ? QualitySettings::msaaSamples() : 0);
  gl::Viewport(0, 0, width, height);
  gl::DepthMask(GL_TRUE);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  PruneMeshes();
}

void GlDevice::SetFog(GlProgram& program, const SceneLighting& lighting) {
  const RenderSettingsData& s = lighting.settings;
  gl::Uniform1i(program.Uniform("uFogMode"), static_cast<int>(s.fogMode));
  gl::Uniform4f(program.Uniform("uFog"), s.fogDensity, s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f);
  SetColor3(program.Uniform("uFogColor"), s.fogColor);
}

void GlDevice::DrawSky(const CameraPass& pass, const SceneLighting& lighting) {
  // At the far plane behind what is drawn: only pixels nothing covered pass the depth test.
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);  // the full-screen triangle winds the other way
  skyProgram_->Use();
  const Matrix4x4 inverse = (pass.projection * pass.view).inverse();
  gl::UniformMatrix4fv(skyProgram_->Uniform("uInverseViewProj"), 1, GL_FALSE, inverse.data());
  gl::Uniform3f(skyProgram_->Uniform("uEye"), pass.position.x, pass.position.y, pass.position.z);
  SetColor3(skyProgram_->Uniform("uTop"), lighting.settings.skyTopColor);
  SetColor3(skyProgram_->Uniform("uHorizon"), lighting.settings.skyHorizonColor);
  const Vector3 sun = lighting.sunDirection.normalized();
  gl::Uniform3f(skyProgram_->Uniform("uSunDirection"), sun.x, sun.y, sun.z);
  SetColor3(skyProgram_->Uniform("uSunColor"), lighting.hasSun ? lighting.sunColor : Color::black);
  gl::Uniform1i(skyProgram_->Uniform("uSurfaces"), 1);
  gl::Uniform1f(skyProgram_->Uniform("uCloudLayer"), static_cast<float>(Surface::Clouds));
  gl::Uniform1f(skyProgram_->Uniform("uTime"), lighting.time);
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  gl::DepthMask(GL_TRUE);
}

namespace {

const Material& SlotMaterial(const DrawItem& item, size_t slot) {
  const std::vector<Material>& materials = *item.materials;
  return materials[std::min(slot, materials.size() - 1)];
}

bool SameTextures(const DrawItem& a, const DrawItem& b) {
  const size_t slots = std::max(a.materials->size(), b.materials->size());
  for (size_t s = 0; s < slots; ++s) {
    if (SlotMaterial(a, s).texture != SlotMaterial(b, s).texture) return false;
  }
  return true;
}

}  // namespace

void GlDevice::DrawBatch(const DrawItem* const* items, size_t count) {
  GpuMesh& gpu = Upload(items[0]->mesh);
  gl::BindVertexArray(gpu.vao);
  for (size_t s = 0; s < gpu.submeshes.size(); ++s) {
    if (gpu.submeshes[s].second == 0) continue;
    instances_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const DrawItem& item = *items[i];
      Instance& inst = instances_[i];
      std::memcpy(inst.model, item.model.data(), sizeof(inst.model));
      NormalMatrix(item.model, inst.normal);
      const Material& m = SlotMaterial(item, s);
      const float color[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
      const float emission[3] = {m.emission.r, m.emission.g, m.emission.b};
      std::memcpy(inst.color, color, sizeof(color));
      std::memcpy(inst.emission, emission, sizeof(emission));
      inst.finish[0] = m.metallic;
      inst.finish[1] = m.roughness;
      inst.finish[2] = m.transparent ? m.rim : 0.0f;
      inst.finish[3] = m.vertexFinish ? 1.0f : 0.0f;
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
    // Mesh textures come from the Draw2D store; the overlay keeps their GL copies.
    gl::BindTexture(GL_TEXTURE_2D, overlay_->TextureFor(SlotMaterial(*items[0], s).texture));
    gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(gpu.submeshes[s].second), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(gpu.submeshes[s].first * sizeof(uint32_t)),
                              static_cast<GLsizei>(count));
  }
}

void GlDevice::DrawItems(const std::vector<DrawItem>& items, bool transparent) {
  std::vector<const DrawItem*> order;
  order.reserve(items.size());
  for (const DrawItem& item : items) {
    if (item.materials && !item.materials->empty()) order.push_back(&item);
  }
  if (transparent) {
    // Farthest first, one at a time, so blending stays in order.
    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    for (const DrawItem* item : order) {
      const bool additive = std::any_of(item->materials->begin(), item->materials->end(),
                                        [](const Material& m) { return m.additive; });
      if (additive) gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
      else gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      DrawBatch(&item, 1);
    }
  } else {
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    // Opaque order does not matter to the picture: group by mesh for instancing.
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh.get() < b->mesh.get(); });
    for (size_t first = 0; first < order.size();) {
      size_t last = first + 1;
      while (last < order.size() && order[last]->mesh == order[first]->mesh && SameTextures(*order[last], *order[first])) {
        ++last;
      }
      DrawBatch(&order[first], last - first);
      first = last;
    }
  }
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GlDevice::DrawBillboards(const std::vector<Billboard>& items, const CameraPass& pass,
                              const SceneLighting& lighting, bool additive) {
  if (items.empty()) return;
  std::vector<BillboardVertex> vertices;
  vertices.reserve(items.size() * 6);
  for (const Billboard& b : items) {
    for (const auto& c : kQuadCorners) {
      const Vector3 p = b.position + pass.right * (c[0] * b.size * 0.5f) + pass.up * (c[1] * b.size * 0.5f);
      vertices.push_back({{p.x, p.y, p.z}, {c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f},
                          {b.color.r, b.color.g, b.color.b, b.color.a}});
    }
  }
  DrawDiscs(vertices, pass, lighting, additive ? DiscBlend::Additive : DiscBlend::Alpha);
}

void GlDevice::DrawShadows(const std::vector<GroundShadow>& shadows, const CameraPass& pass,
                           const SceneLighting& lighting) {
  if (shadows.empty()) return;
  std::vector<BillboardVertex> vertices;
  vertices.reserve(shadows.size() * 6);
  for (const GroundShadow& s : shadows) {
    for (const auto& c : kQuadCorners) {
      const Vector3 p = s.center + s.right * c[0] + s.forward * c[1];
      vertices.push_back({{p.x, p.y, p.z}, {c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f}, {0, 0, 0, s.opacity}});
    }
  }
  DrawDiscs(vertices, pass, lighting, DiscBlend::Shadow);
}

void GlDevice::DrawDiscs(const std::vector<BillboardVertex>& vertices, const CameraPass& pass,
                         const SceneLighting& lighting, DiscBlend blend) {
  const bool additive = blend == DiscBlend::Additive;
  billboardProgram_->Use();
  const Matrix4x4 viewProj = pass.projection * pass.view;
  gl::UniformMatrix4fv(billboardProgram_->Uniform("uViewProj"), 1, GL_FALSE, viewProj.data());
  gl::Uniform3f(billboardProgram_->Uniform("uEye"), pass.position.x, pass.position.y, pass.position.z);
  gl::Uniform1i(billboardProgram_->Uniform("uAdditive"), static_cast<int>(blend));
  SetFog(*billboardProgram_, lighting);
  gl::Enable(GL_BLEND);
  if (additive) gl::BlendFunc(GL_ONE, GL_ONE);
  else gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::BindVertexArray(billboardVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)),
                 vertices.data(), GL_STREAM_DRAW);
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

void GlDevice::DrawCamera(const CameraPass& pass, const SceneLighting& lighting) {
  // The sun's view first: every opaque mesh of this camera's view casts.
  const bool shadowed = shadowMap_->Begin(pass, lighting);
  if (shadowed) {
    DrawItems(pass.opaque, false);
    shadowMap_->End(width_, height_, msaa_.framebuffer());
  }
  gl::Viewport(0, 0, width_, height_);
  switch (pass.clearFlags) {
    case CameraClearFlags::SolidColor:
      gl::ClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox:
      // The sky is drawn after the opaque meshes; until then the horizon colour stands in.
      gl::ClearColor(lighting.settings.skyHorizonColor.r, lighting.settings.skyHorizonColor.g,
                     lighting.settings.skyHorizonColor.b, 1.0f);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Our meshes wind their front faces clockwise (left-handed world); the view matrix's z flip
  // keeps them clockwise on screen.
  gl::FrontFace(GL_CW);

  meshProgram_->Use();
  const Matrix4x4 viewProj = pass.projection * pass.view;
  gl::UniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.data());
  gl::Uniform3f(mu_.eye, pass.position.x, pass.position.y, pass.position.z);
  gl::Uniform1i(mu_.texture, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  const Vector3 sun = lighting.sunDirection.normalized();
  gl::Uniform3f(mu_.sunDirection, sun.x, sun.y, sun.z);
  SetColor3(mu_.sunColor, lighting.hasSun ? lighting.sunColor : Color::black);
  SetColor3(mu_.ambient, lighting.settings.ambientLight);
  SetColor3(mu_.skyHorizon, lighting.settings.skyHorizonColor);
  gl::Uniform1f(mu_.time, lighting.time);
  gl::Uniform1i(mu_.surfaces, 1);
  surfaces_.Bind(kSurfaceUnit);
  gl::Uniform1i(meshProgram_->Uniform("uShadowMap"), 2);
  gl::Uniform1f(meshProgram_->Uniform("uShadowOn"), shadowed ? 1.0f : 0.0f);
  gl::UniformMatrix4fv(meshProgram_->Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMap_->shadowMatrix().data());
  gl::ActiveTexture(GL_TEXTURE2);
  gl::BindTexture(GL_TEXTURE_2D, shadowMap_->texture());
  gl::ActiveTexture(GL_TEXTURE0);
  SetFog(*meshProgram_, lighting);

  DrawItems(pass.opaque, false);
  if (pass.clearFlags == CameraClearFlags::Skybox) {
    DrawSky(pass, lighting);
    gl::Enable(GL_CULL_FACE);
  }
  DrawShadows(pass.shadows, pass, lighting);
  gl::Enable(GL_CULL_FACE);
  meshProgram_->Use();
  DrawItems(pass.transparent, true);
  DrawBillboards(pass.particles, pass, lighting, false);
  DrawBillboards(pass.flares, pass, lighting, true);
  gl::BindVertexArray(0);
}

void GlDevice::DrawOverlay(const Draw2DQueue& queue) { overlay_->Draw(queue, width_, height_); }

Image GlDevice::ReadPixels() {
  msaa_.Resolve();
  Image image{width_, height_, {}};
  image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL rows run bottom-up; pictures run top-down. The frame is opaque whatever blending left.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &image.rgba[static_cast<size_t>(height_ - 1 - y) * row], row);
  }
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  image.rgba.swap(flipped);
  return image;
}

void GlDevice::Present() {
  msaa_.Resolve();
  // Hands the frame's drawing over now. An offscreen surface's swap does nothing, and without
  // this software GL kept four or five frames of drawing queued and then drew them all inside
  // one frame (a 200 ms frame every fifth).
  gl::Flush();
  if (swapBuffers_) swapBuffers_();
}

}  // namespace eng
