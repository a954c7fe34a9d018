#pragma once

#include <memory>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/camera.h"
#include "platform/render/draw2d_queue.h"
#include "platform/render/image.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"

namespace eng {

// One mesh to draw, gathered by the render system for a camera.
struct DrawItem {
  MeshPtr mesh;
  Matrix4x4 model;
  const std::vector<Material>* materials = nullptr;  // valid for this frame's draw only
  float distance = 0;                                 // metres from the camera
};

// A camera-facing square: particles (alpha-blended) and flares (additive).
struct Billboard {
  Vector3 position;  // metres, world
  float size = 1;    // metres across
  Color color;
};

// A soft dark ellipse on the ground under a BlobShadow's object.
struct GroundShadow {
  Vector3 center;         // metres, world, just above the ground
  Vector3 right, forward; // half-axes of the ellipse, metres
  float opacity = 0.5f;
};

struct CameraPass {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 position;
  Vector3 right, up;  // camera axes in the world, for billboards
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color background;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;  // farthest first
  std::vector<Billboard> particles;
  std::vector<Billboard> flares;
  std::vector<GroundShadow> shadows;
};

struct SceneLighting {
  bool hasSun = false;
  Vector3 sunDirection = Vector3::down;  // the way the light travels
  Color sunColor = Color::white;
  RenderSettingsData settings;
  float time = 0;  // seconds of game time, for moving water and drifting clouds
  // The sun's shadow map: texels along a side (0 = none) and metres ahead of the camera covered.
  int shadowMapSize = 0;
  float shadowReach = 0;
};

// What a graphics backend does with a frame the render system has prepared.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void DrawCamera(const CameraPass& pass, const SceneLighting& lighting) = 0;
  virtual void DrawOverlay(const Draw2DQueue& queue) = 0;
  // The frame drawn so far, rows top first.
  virtual Image ReadPixels() = 0;
  virtual void Present() = 0;
  // False for the headless device: what only shows in pixels (shadows) is not gathered.
  virtual bool DrawsPixels() const { return true; }
};

// Headless: draws nothing; a read-back is a black frame.
class NullRenderDevice final : public RenderDevice {
 public:
  void BeginFrame(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  void DrawCamera(const CameraPass&, const SceneLighting&) override {}
  void DrawOverlay(const Draw2DQueue&) override {}
  Image ReadPixels() override {
    Image image{width_, height_, {}};
    image.rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }
  void Present() override {}
  bool DrawsPixels() const override { return false; }

 private:
  int width_ = 0;
  int height_ = 0;
};

}  // namespace eng
