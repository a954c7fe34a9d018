#include "platform/render/gl/gl_overlay.h"

#include <cstddef>

#include "platform/render/gl/gl_shaders.h"

namespace eng {

GlOverlay::GlOverlay(GLuint whiteTexture)
    : program_(gl_shaders::kOverlayVertex, gl_shaders::kOverlayFragment, "overlay"),
      whiteTexture_(whiteTexture) {
  if (!program_.valid()) return;
  screenUniform_ = program_.Uniform("uScreen");
  textureUniform_ = program_.Uniform("uTexture");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::GenBuffers(1, &ibo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex2D);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  gl::BindVertexArray(0);
}

GlOverlay::~GlOverlay() {
  for (auto& [id, texture] : textures_) gl::DeleteTextures(1, &texture.id);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (ibo_) gl::DeleteBuffers(1, &ibo_);
}

GLuint GlOverlay::TextureFor(TextureId id) {
  const auto& all = Draw2DState::textures();
  auto source = all.find(id);
  if (id == 0 || source == all.end()) return whiteTexture_;
  GpuTexture& gpu = textures_[id];
  if (gpu.id == 0) gl::GenTextures(1, &gpu.id);
  gl::BindTexture(GL_TEXTURE_2D, gpu.id);
  if (gpu.version != source->second.version) {
    const Texture2DData& data = source->second;
    const GLint filter = data.smooth ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   data.rgba.data());
    gpu.version = data.version;
  }
  return gpu.id;
}

void GlOverlay::Draw(const Draw2DQueue& queue, int width, int height) {
  // Forget GL copies of textures that were destroyed.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!Draw2DState::textures().count(it->first)) {
      gl::DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  if (!valid() || queue.batches.empty()) return;
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  gl::Uniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
  gl::Uniform1i(textureUniform_, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queue.vertices.size() * sizeof(Vertex2D)),
                 queue.vertices.data(), GL_STREAM_DRAW);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(queue.indices.size() * sizeof(uint32_t)),
                 queue.indices.data(), GL_STREAM_DRAW);
  for (const Draw2DBatch& batch : queue.batches) {
    if (batch.clip) {
      // Scissor boxes count from the bottom-left corner.
      const Rect& c = *batch.clip;
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(static_cast<GLint>(c.x), static_cast<GLint>(height - (c.y + c.height)),
                  static_cast<GLsizei>(c.width), static_cast<GLsizei>(c.height));
    } else {
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(batch.firstIndex * sizeof(uint32_t)));
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
}

}  // namespace eng
