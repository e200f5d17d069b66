// The pgl pointers themselves.
#include "glrender/r_glfuncs.h"

// Each list entry becomes a null-initialised pointer definition that matches the extern
// declaration in the header.
#define QORV_GL_DEFINE_POINTER(ret, name, params) ret(APIENTRY *pgl##name) params = nullptr;
QORV_GL_FUNCS_110(QORV_GL_DEFINE_POINTER)
QORV_GL_FUNCS_EXT(QORV_GL_DEFINE_POINTER)
#undef QORV_GL_DEFINE_POINTER

void GL_ResetFunctionPointers() {
// Expands the same lists as the definitions, so every declared pointer is cleared.
#define QORV_GL_CLEAR_POINTER(ret, name, params) pgl##name = nullptr;
  QORV_GL_FUNCS_110(QORV_GL_CLEAR_POINTER)
  QORV_GL_FUNCS_EXT(QORV_GL_CLEAR_POINTER)
#undef QORV_GL_CLEAR_POINTER
}
