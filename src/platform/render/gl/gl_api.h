#pragma once

#include <GL/glcorearb.h>

// The OpenGL 3.3 core entry points the renderer uses, loaded at start-up through the window's
// loader, so the same code runs on a GLX window and on the EGL offscreen driver.
#define ENG_GL_FUNCTIONS(X)                                             \
  X(PFNGLCLEARPROC, Clear, glClear)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                      \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)                            \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                               \
  X(PFNGLENABLEPROC, Enable, glEnable)                                  \
  X(PFNGLDISABLEPROC, Disable, glDisable)                               \
  X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                         \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                         \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                         \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                            \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                         \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                      \
  X(PFNGLFLUSHPROC, Flush, glFlush)                                     \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                   \
  X(PFNGLGETERRORPROC, GetError, glGetError)                            \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                         \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                   \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)          \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                   \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                      \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)             \
  X(PFNGLTEXIMAGE3DPROC, TexImage3D, glTexImage3D)                      \
  X(PFNGLTEXSUBIMAGE3DPROC, TexSubImage3D, glTexSubImage3D)             \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)          \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)             \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                      \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor) \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                      \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)             \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                      \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                      \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays) \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)       \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)          \
  X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f, glVertexAttrib2f)          \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)             \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                   \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)    \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)             \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation) \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                   \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog) \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)             \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                      \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation) \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                         \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                         \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                         \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                         \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                         \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)    \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)    \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                   \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv, glTexParameterfv)          \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)             \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer, glDrawBuffer)                      \
  X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)       \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers) \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)       \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus) \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)    \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers) \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)    \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, glRenderbufferStorageMultisample) \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)

namespace eng::gl {

#define ENG_GL_DECLARE(type, name, symbol) extern type name;
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

using ProcLoader = void* (*)(const char* name);
// False (with a logged error naming the missing function) when the driver lacks one.
bool Load(ProcLoader loader);

}  // namespace eng::gl
