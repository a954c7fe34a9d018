#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/gl/gl_api.h"

namespace eng {

// A linked shader program with its uniform locations looked up once.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* vertexSource, const char* fragmentSource, const char* label);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return id_ != 0; }
  void Use() const { gl::UseProgram(id_); }
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace eng
