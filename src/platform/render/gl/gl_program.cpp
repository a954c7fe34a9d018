#include "platform/render/gl/gl_program.h"

#include "platform/core/log.h"

namespace eng {

namespace {

GLuint Compile(GLenum kind, const char* source, const char* label) {
  GLuint shader = gl::CreateShader(kind);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof(info), nullptr, info);
    Log::Error(std::string("Shader ") + label + " does not compile: " + info);
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* label) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (!vs || !fs) return;
  id_ = gl::CreateProgram();
  gl::AttachShader(id_, vs);
  gl::AttachShader(id_, fs);
  gl::LinkProgram(id_);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    gl::GetProgramInfoLog(id_, sizeof(info), nullptr, info);
    Log::Error(std::string("Shader ") + label + " does not link: " + info);
    gl::DeleteProgram(id_);
    id_ = 0;
  }
}

GlProgram::~GlProgram() {
  if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

GLint GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = gl::GetUniformLocation(id_, name);
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace eng
