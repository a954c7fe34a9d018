#pragma once

#include <memory>

#include "platform/math/matrix4x4.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/render_device.h"

namespace eng {

// The sun's shadow map: a depth texture rendered from the sun over a square ahead of the
// camera, which the mesh program samples to darken what the sun cannot reach.
class GlShadowMap {
 public:
  GlShadowMap();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  bool valid() const { return program_ && program_->valid(); }
  // Binds the depth target and the casters' program for this camera; false when the lighting
  // asks for no map. Draw the casters with the bound program, then call End.
  bool Begin(const CameraPass& pass, const SceneLighting& lighting);
  void End(int width, int height, GLuint framebuffer);
  // World to shadow-map texture space (x, y in [0, 1], z the depth to compare).
  const Matrix4x4& shadowMatrix() const { return shadowMatrix_; }
  GLuint texture() const { return texture_; }
  GlProgram& program() { return *program_; }

 private:
  void Resize(int size);

  std::unique_ptr<GlProgram> program_;
  GLuint framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
  Matrix4x4 shadowMatrix_;
};

}  // namespace eng
