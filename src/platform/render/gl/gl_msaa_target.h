#pragma once

#include "platform/render/gl/gl_api.h"

namespace eng {

// A multisampled colour and depth target the frame is drawn into, resolved into the window's
// framebuffer before it is read back or shown. With no samples asked (or none offered) the
// frame is drawn straight into the window's framebuffer.
class GlMsaaTarget {
 public:
  GlMsaaTarget() = default;
  ~GlMsaaTarget();
  GlMsaaTarget(const GlMsaaTarget&) = delete;
  GlMsaaTarget& operator=(const GlMsaaTarget&) = delete;

  // Sizes the target for this frame and binds what the frame draws into.
  void Begin(int width, int height, int samples);
  // Copies the samples into the window's framebuffer, once per frame.
  void Resolve();
  GLuint framebuffer() const { return samples_ > 0 ? framebuffer_ : 0; }
  int samples() const { return samples_; }

 private:
  void Release();

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool resolved_ = true;
};

}  // namespace eng
