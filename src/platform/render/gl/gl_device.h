#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_msaa_target.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_shadow_map.h"
#include "platform/render/gl/gl_surfaces.h"
#include "platform/render/render_device.h"

namespace eng {

class GlOverlay;

// The OpenGL 3.3 core backend. Needs a current context; present swaps the window's buffers
// through the callback the window gives.
class GlDevice final : public RenderDevice {
 public:
  // Null when the context lacks OpenGL 3.3 functions or the shaders do not build.
  static std::unique_ptr<GlDevice> Create(gl::ProcLoader loader, std::function<void()> swapBuffers);
  ~GlDevice() override;

  void BeginFrame(int width, int height) override;
  void DrawCamera(const CameraPass& pass, const SceneLighting& lighting) override;
  void DrawOverlay(const Draw2DQueue& queue) override;
  Image ReadPixels() override;
  void Present() override;

 private:
  struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<size_t, size_t>> submeshes;  // first index, index count
  };
  struct MeshUniforms {
    GLint viewProj, eye, texture, sunDirection, sunColor, ambient, surfaces, skyHorizon, time;
  };
  // What each instance of a mesh draw carries, laid out as the vertex shader reads it.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[3];
    float finish[4];  // metallic, roughness, rim, 1 where the vertices' finish replaces these
  };

  explicit GlDevice(std::function<void()> swapBuffers);
  bool Init();
  GpuMesh& Upload(const MeshPtr& mesh);
  void PruneMeshes();
  void SetFog(GlProgram& program, const SceneLighting& lighting);
  void DrawSky(const CameraPass& pass, const SceneLighting& lighting);
  void DrawItems(const std::vector<DrawItem>& items, bool transparent);
  // Items that share a mesh and the textures of every slot, drawn as instances.
  void DrawBatch(const DrawItem* const* items, size_t count);
  void DrawBillboards(const std::vector<Billboard>& items, const CameraPass& pass,
                      const SceneLighting& lighting, bool additive);
  void DrawShadows(const std::vector<GroundShadow>& shadows, const CameraPass& pass, const SceneLighting& lighting);
  struct BillboardVertex {
    float position[3];
    float uv[2];
    float color[4];
  };
  // Soft discs (the billboard program) in one draw: particles, flares or shadows (solid to
  // near their edge).
  enum class DiscBlend { Alpha = 0, Additive = 1, Shadow = 2 };
  void DrawDiscs(const std::vector<BillboardVertex>& vertices, const CameraPass& pass,
                 const SceneLighting& lighting, DiscBlend blend);

  std::function<void()> swapBuffers_;
  int width_ = 0, height_ = 0;
  bool cleared_ = false;
  std::unique_ptr<GlProgram> meshProgram_, billboardProgram_, skyProgram_;
  MeshUniforms mu_{};
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  int framesSincePrune_ = 0;
  GLuint whiteTexture_ = 0;
  GLuint emptyVao_ = 0;
  GLuint billboardVao_ = 0, billboardVbo_ = 0;
  GLuint instanceVbo_ = 0;
  std::vector<Instance> instances_;
  std::unique_ptr<GlOverlay> overlay_;
  GlSurfaces surfaces_;
  std::unique_ptr<GlShadowMap> shadowMap_;
  GlMsaaTarget msaa_;
  bool softwareRaster_ = false;
};

}  // namespace eng
