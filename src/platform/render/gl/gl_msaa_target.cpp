/*
 * Gives the frame a multisampled colour and depth framebuffer and resolves its colour into
 * framebuffer 0. Begin comes first each frame: it rebuilds the storage only when the size or
 * sample count changes, binds the draw target and marks the frame unresolved. Resolve then blits
 * at most once per Begin and leaves framebuffer 0 bound. At zero samples framebuffer 0 is itself
 * the target, and Resolve returns at once.
 */
#include "platform/render/gl/gl_msaa_target.h"

#include <algorithm>

#include "platform/core/log.h"

namespace eng {

GlMsaaTarget::~GlMsaaTarget() { Release(); }

void GlMsaaTarget::Release() {
  if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
  if (color_) gl::DeleteRenderbuffers(1, &color_);
  if (depth_) gl::DeleteRenderbuffers(1, &depth_);
  // Zeroed names let a later Release, from Begin or the destructor, run without deleting twice.
  framebuffer_ = color_ = depth_ = 0;
}

void GlMsaaTarget::Begin(int width, int height, int samples) {
  if (samples > 0) {
    GLint most = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(samples, static_cast<int>(most));
    // One sample smooths nothing, so asking for 4 where the driver allows 1 gives 0, the direct
    // path.
    if (samples < 2) samples = 0;
  }
  if (samples != samples_ || width != width_ || height != height_) {
    Release();
    samples_ = samples;
    width_ = width;
    height_ = height;
    if (samples_ > 0 && width > 0 && height > 0) {
      gl::GenFramebuffers(1, &framebuffer_);
      gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
      gl::GenRenderbuffers(1, &color_);
      gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
      gl::GenRenderbuffers(1, &depth_);
      gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
      if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Multisampled frame not available; drawing without anti-aliasing");
        Release();
        samples_ = 0;
      }
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer());
  resolved_ = samples_ == 0;
}

void GlMsaaTarget::Resolve() {
  if (resolved_) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Resolving samples requires equal source and destination sizes, so this cannot also scale.
  // Depth is not copied.
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  resolved_ = true;
}

}  // namespace eng
