#include "platform/render/gl/gl_shadow_map.h"

#include <cmath>

#include "platform/render/gl/gl_shaders.h"

namespace eng {

GlShadowMap::GlShadowMap()
    : program_(std::make_unique<GlProgram>(gl_shaders::kShadowVertex, gl_shaders::kShadowFragment, "shadow")) {}

GlShadowMap::~GlShadowMap() {
  if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
  if (texture_) gl::DeleteTextures(1, &texture_);
}

void GlShadowMap::Resize(int size) {
  if (size == size_ && texture_) return;
  if (!texture_) gl::GenTextures(1, &texture_);
  if (!framebuffer_) gl::GenFramebuffers(1, &framebuffer_);
  size_ = size;
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering with comparison gives four-tap soft edges for free.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float lit[4] = {1, 1, 1, 1};  // outside the map nothing is in shadow
  gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
}

bool GlShadowMap::Begin(const CameraPass& pass, const SceneLighting& lighting) {
  if (!valid() || !lighting.hasSun || lighting.shadowMapSize <= 0 || lighting.shadowReach <= 0) return false;
  const Vector3 sun = lighting.sunDirection.normalized();
  if (sun.y > -0.05f) return false;  // a sun at or under the horizon casts nothing worth a map
  Resize(lighting.shadowMapSize);
  // A square on the ground from just behind the camera to the reach ahead of it.
  Vector3 ahead = Vector3::Cross(pass.right, pass.up);
  ahead.y = 0;
  ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : Vector3::forward;
  const float half = lighting.shadowReach * 0.5f;
  Vector3 centre = pass.position + ahead * (half * 0.8f);
  const float depth = 400.0f;  // metres along the light: tall buildings behind still cast
  const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3::forward : Vector3::up;
  Matrix4x4 view = Matrix4x4::LookAtGL(centre - sun * (depth * 0.5f), centre, up);
  // Move the square in whole texels, so edges do not crawl as the camera moves.
  const float texel = 2.0f * half / static_cast<float>(size_);
  const Vector3 origin = view.MultiplyPoint3x4(Vector3::zero);
  const Vector3 snap(std::fmod(origin.x, texel), std::fmod(origin.y, texel), 0);
  view = Matrix4x4::Translate(snap * -1.0f) * view;
  const Matrix4x4 projection = Matrix4x4::Ortho(-half, half, -half, half, 1.0f, depth);
  const Matrix4x4 lightViewProj = projection * view;
  Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
  shadowMatrix_ = bias * lightViewProj;

  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl::Viewport(0, 0, size_, size_);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Both faces cast (facades and signs are single planes); the offset keeps lit faces from
  // shadowing themselves.
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  gl::PolygonOffset(2.0f, 4.0f);
  program_->Use();
  gl::UniformMatrix4fv(program_->Uniform("uViewProj"), 1, GL_FALSE, lightViewProj.data());
  return true;
}

void GlShadowMap::End(int width, int height, GLuint framebuffer) {
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl::Viewport(0, 0, width, height);
  gl::Enable(GL_CULL_FACE);
}

}  // namespace eng
