#include "platform/render/gl/gl_program.h"

#include "platform/core/log.h"

namespace eng {

namespace {

// True when the object's status is good; otherwise logs its info log and deletes it.
bool Succeeded(GLuint id, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
               void (*destroy)(GLuint), const std::string& what) {
  GLint ok = 0;
  getStatus(id, status, &ok);
  if (ok) return true;
  char info[2048] = {};
  getLog(id, sizeof(info), nullptr, info);
  Log::Error(what + ": " + info);
  destroy(id);
  return false;
}

GLuint Compile(GLenum kind, const char* source, const char* label) {
  GLuint shader = gl::CreateShader(kind);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  const bool ok = Succeeded(shader, GL_COMPILE_STATUS, gl::GetShaderiv, gl::GetShaderInfoLog,
                            [](GLuint id) { gl::DeleteShader(id); }, std::string("Shader ") + label + " does not compile");
  return ok ? shader : 0;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* label) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, label);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, label);
  if (vs && fs) {
    id_ = gl::CreateProgram();
    gl::AttachShader(id_, vs);
    gl::AttachShader(id_, fs);
    gl::LinkProgram(id_);
    if (!Succeeded(id_, GL_LINK_STATUS, gl::GetProgramiv, gl::GetProgramInfoLog,
                   [](GLuint id) { gl::DeleteProgram(id); }, std::string("Shader ") + label + " does not link")) {
      id_ = 0;
    }
  }
  if (vs) gl::DeleteShader(vs);
  if (fs) gl::DeleteShader(fs);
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
