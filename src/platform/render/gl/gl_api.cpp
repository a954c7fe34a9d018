#include "platform/render/gl/gl_api.h"

#include <string>

#include "platform/core/log.h"

namespace eng::gl {

#define ENG_GL_DEFINE(type, name, symbol) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

bool Load(ProcLoader loader) {
  bool ok = true;
#define ENG_GL_LOAD(type, name, symbol)                                  \
  name = reinterpret_cast<type>(loader(#symbol));                        \
  if (!name) {                                                           \
    Log::Error(std::string("OpenGL function missing: ") + #symbol);      \
    ok = false;                                                          \
  }
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  return ok;
}

}  // namespace eng::gl
