#pragma once

#include <map>

#include "platform/render/draw2d_queue.h"
#include "platform/render/gl/gl_program.h"

namespace eng {

// Draws the queued 2D triangles over the frame and keeps the GL copies of Draw2D textures.
class GlOverlay {
 public:
  explicit GlOverlay(GLuint whiteTexture);
  ~GlOverlay();
  bool valid() const { return program_.valid(); }
  void Draw(const Draw2DQueue& queue, int width, int height);
  // The GL texture of a Draw2D texture, uploaded when new or changed; white for 0 or unknown.
  GLuint TextureFor(TextureId id);

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  GlProgram program_;
  GLint screenUniform_ = -1, textureUniform_ = -1;
  GLuint whiteTexture_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::map<TextureId, GpuTexture> textures_;
};

}  // namespace eng
