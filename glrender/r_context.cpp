// The GL context as the renderer sees it: the attributes asked for before the engine
// creates it, the capabilities and extensions probed once it exists, the entry points
// loaded by name, the debug-message sink, the r_info report and the error check.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_local.h"
#include "public/float_to_int.h"

// Filled by GL_SetupAttributes and GL_InitExtensions: versions, limits, strings and the
// per-feature flags that GL_SetExtension writes and GL_Support reads.
glconfig_t glConfig;

namespace {

// Each entry of the QORV_GL_FUNCS_110 list becomes a name/pointer pair. For example, name Clear
// gives {"glClear", &pglClear}. The static_assert turns any change in the list's length into a
// compile error.
#define QORV_GL_TABLE_ENTRY(ret, name, params) {"gl" #name, reinterpret_cast<void **>(&pgl##name)},
const dllfunc_t opengl_110funcs[] = {QORV_GL_FUNCS_110(QORV_GL_TABLE_ENTRY)};
#undef QORV_GL_TABLE_ENTRY
static_assert(sizeof(opengl_110funcs) / sizeof(opengl_110funcs[0]) == 124, "the 1.1 set has 124 functions");

#define FN(glname, pointer) {glname, reinterpret_cast<void **>(&pointer)}

// Three multitexture tables are tried in turn by GL_InitMultitexture. This full set comes first,
// the ES 1 set drops glMultiTexCoord*, and the ES 2 set keeps only the active-texture calls. A
// table loads only if every entry resolves.
const dllfunc_t multitexturefuncs[] = {
    FN("glMultiTexCoord1f", pglMultiTexCoord1f),
    FN("glMultiTexCoord2f", pglMultiTexCoord2f),
    FN("glMultiTexCoord3f", pglMultiTexCoord3f),
    FN("glMultiTexCoord4f", pglMultiTexCoord4f),
    FN("glActiveTexture", pglActiveTexture),
    FN("glActiveTextureARB", pglActiveTextureARB),
    FN("glClientActiveTexture", pglClientActiveTexture),
    FN("glClientActiveTextureARB", pglClientActiveTextureARB),
};

const dllfunc_t multitexturefuncs_es[] = {
    FN("glActiveTexture", pglActiveTexture),
    FN("glActiveTextureARB", pglActiveTextureARB),
    FN("glClientActiveTexture", pglClientActiveTexture),
    FN("glClientActiveTextureARB", pglClientActiveTextureARB),
};

const dllfunc_t multitexturefuncs_es2[] = {
    FN("glActiveTexture", pglActiveTexture),
    FN("glActiveTextureARB", pglActiveTextureARB),
};

// ARB names: GL_LoadEntry retries each one without the suffix and then with EXT and OES, so core
// or ES buffer functions also fill these pointers.
const dllfunc_t vbofuncs[] = {
    FN("glBindBufferARB", pglBindBufferARB), FN("glDeleteBuffersARB", pglDeleteBuffersARB),
    FN("glGenBuffersARB", pglGenBuffersARB), FN("glIsBufferARB", pglIsBufferARB),
    FN("glBufferDataARB", pglBufferDataARB), FN("glBufferSubDataARB", pglBufferSubDataARB),
};

// ES 2 names are loaded into the ARB-named pointers, so code that calls pglUseProgramARB and
// similar reaches the ES functions.
const dllfunc_t shaderobjectsfuncs_gles[] = {
    FN("glDeleteShader", pglDeleteObjectARB),
    FN("glDetachShader", pglDetachShaderARB),
    FN("glCreateShader", pglCreateShaderObjectARB),
    FN("glShaderSource", pglShaderSourceARB),
    FN("glCompileShader", pglCompileShaderARB),
    FN("glCreateProgram", pglCreateProgramARB),
    FN("glAttachShader", pglAttachShaderARB),
    FN("glLinkProgram", pglLinkProgramARB),
    FN("glUseProgram", pglUseProgramARB),
    FN("glValidateProgram", pglValidateProgramARB),
    FN("glUniform1f", pglUniform1fARB),
    FN("glUniform2f", pglUniform2fARB),
    FN("glUniform3f", pglUniform3fARB),
    FN("glUniform4f", pglUniform4fARB),
    FN("glUniform1i", pglUniform1iARB),
    FN("glUniform2i", pglUniform2iARB),
    FN("glUniform3i", pglUniform3iARB),
    FN("glUniform4i", pglUniform4iARB),
    FN("glUniform1fv", pglUniform1fvARB),
    FN("glUniform2fv", pglUniform2fvARB),
    FN("glUniform3fv", pglUniform3fvARB),
    FN("glUniform4fv", pglUniform4fvARB),
    FN("glUniform1iv", pglUniform1ivARB),
    FN("glUniform2iv", pglUniform2ivARB),
    FN("glUniform3iv", pglUniform3ivARB),
    FN("glUniform4iv", pglUniform4ivARB),
    FN("glUniformMatrix2fv", pglUniformMatrix2fvARB),
    FN("glUniformMatrix3fv", pglUniformMatrix3fvARB),
    FN("glUniformMatrix4fv", pglUniformMatrix4fvARB),
    FN("glGetShaderiv", pglGetObjectParameterivARB),
    FN("glGetShaderInfoLog", pglGetInfoLogARB),
    FN("glGetUniformLocation", pglGetUniformLocationARB),
    FN("glGetActiveUniform", pglGetActiveUniformARB),
    FN("glGetUniformfv", pglGetUniformfvARB),
    FN("glGetUniformiv", pglGetUniformivARB),
    FN("glGetShaderSource", pglGetShaderSourceARB),
    FN("glVertexAttribPointer", pglVertexAttribPointerARB),
    FN("glEnableVertexAttribArray", pglEnableVertexAttribArrayARB),
    FN("glDisableVertexAttribArray", pglDisableVertexAttribArrayARB),
    FN("glBindAttribLocation", pglBindAttribLocationARB),
    FN("glGetActiveAttrib", pglGetActiveAttribARB),
    FN("glGetAttribLocation", pglGetAttribLocationARB),
    FN("glVertexAttrib2f", pglVertexAttrib2fARB),
    FN("glVertexAttrib2fv", pglVertexAttrib2fvARB),
    FN("glVertexAttrib3fv", pglVertexAttrib3fvARB),
    FN("glGetProgramiv", pglGetProgramivARB),
    FN("glDeleteProgram", pglDeleteProgramARB),
    FN("glGetProgramInfoLog", pglGetProgramInfoLogARB),
};
static_assert(sizeof(shaderobjectsfuncs_gles) / sizeof(shaderobjectsfuncs_gles[0]) == 48, "48 shader functions");

// The vertex-array, draw-range and map-range tables are checked with a 3.0 minimum, so a context
// of that version enables them even without the name in the extension string.
const dllfunc_t vaofuncs[] = {
    FN("glBindVertexArray", pglBindVertexArray),
    FN("glDeleteVertexArrays", pglDeleteVertexArrays),
    FN("glGenVertexArrays", pglGenVertexArrays),
    FN("glIsVertexArray", pglIsVertexArray),
};

const dllfunc_t drawrangeelementsfuncs[] = {FN("glDrawRangeElements", pglDrawRangeElements)};
const dllfunc_t drawrangeelementsbasevertexfuncs[] = {
    FN("glDrawRangeElementsBaseVertex", pglDrawRangeElementsBaseVertex)};

const dllfunc_t mapbufferrangefuncs[] = {
    FN("glMapBufferRange", pglMapBufferRange),
    FN("glFlushMappedBufferRange", pglFlushMappedBufferRange),
    FN("glUnmapBufferARB", pglUnmapBufferARB),
};

const dllfunc_t bufferstoragefuncs[] = {FN("glBufferStorage", pglBufferStorage)};

// Loaded only when GL_CheckExtensions finds version 3 or later, or the ES 2 texture and
// depth-stencil extensions it checks for.
const dllfunc_t framebufferobjectfuncs[] = {
    FN("glIsRenderbuffer", pglIsRenderbuffer),
    FN("glBindRenderbuffer", pglBindRenderbuffer),
    FN("glDeleteRenderbuffers", pglDeleteRenderbuffers),
    FN("glGenRenderbuffers", pglGenRenderbuffers),
    FN("glRenderbufferStorage", pglRenderbufferStorage),
    FN("glGetRenderbufferParameteriv", pglGetRenderbufferParameteriv),
    FN("glIsFramebuffer", pglIsFramebuffer),
    FN("glBindFramebuffer", pglBindFramebuffer),
    FN("glDeleteFramebuffers", pglDeleteFramebuffers),
    FN("glGenFramebuffers", pglGenFramebuffers),
    FN("glCheckFramebufferStatus", pglCheckFramebufferStatus),
    FN("glFramebufferTexture2D", pglFramebufferTexture2D),
    FN("glFramebufferRenderbuffer", pglFramebufferRenderbuffer),
    FN("glGetFramebufferAttachmentParameteriv", pglGetFramebufferAttachmentParameteriv),
};

// The blit and multisample tables share the gl_framebuffer_object variable and are tried only when
// framebuffer objects are supported.
const dllfunc_t framebufferblitfuncs[] = {FN("glBlitFramebuffer", pglBlitFramebuffer)};
const dllfunc_t framebuffermultisamplefuncs[] = {
    FN("glRenderbufferStorageMultisample", pglRenderbufferStorageMultisample)};

const dllfunc_t debugoutputfuncs[] = {
    FN("glDebugMessageControlARB", pglDebugMessageControlARB),
    FN("glDebugMessageInsertARB", pglDebugMessageInsertARB),
    FN("glDebugMessageCallbackARB", pglDebugMessageCallbackARB),
    FN("glGetDebugMessageLogARB", pglGetDebugMessageLogARB),
};

#undef FN

// Element count of a static table, as an int for the count parameters.
#define COUNT(table) static_cast<int>(sizeof(table) / sizeof((table)[0]))

// A name counts as an extension name when it looks like one (GL_OES_...): the others
// are feature labels that depend on their functions alone.
bool IsExtensionName(const char *name) {
  const size_t length = strlen(name);
  return (length > 2 && name[2] == '_') || (length > 3 && name[3] == '_');
}

// Resolves one entry point, retrying with the vendor suffixes when the plain name is
// not offered; reports the name that worked when it was not the first.
void *GL_LoadEntry(const char *glname) {
  void *address = gEngfuncs.GL_GetProcAddress(glname);
  if (address != nullptr) return address;

  char name[256];
  Q_strncpy(name, glname, sizeof(name));
  char *arb = strstr(name, "ARB");
  static const char *const kWithArb[] = {"", "EXT", "OES"};
  static const char *const kWithout[] = {"EXT", "OES"};
  const char *const *suffixes = arb != nullptr ? kWithArb : kWithout;
  const int count = arb != nullptr ? 3 : 2;
  const size_t base = arb != nullptr ? static_cast<size_t>(arb - name) : strlen(name);

  for (int i = 0; i < count; ++i) {
    name[base] = '\0';
    char candidate[256];
    Q_snprintf(candidate, sizeof(candidate), "%s%s", name, suffixes[i]);
    address = gEngfuncs.GL_GetProcAddress(candidate);
    if (address != nullptr) {
      gEngfuncs.Con_Printf("^2Note: ^7found %s\n", candidate);
      return address;
    }
  }
  return nullptr;
}

// Loads a whole table; false when any entry could not be found (all are attempted).
bool GL_LoadTable(const dllfunc_t *funcs, int count) {
  if (funcs == nullptr) return true;
  for (int i = 0; i < count; ++i) *funcs[i].func = nullptr;
  bool all = true;
  for (int i = 0; i < count; ++i) {
    *funcs[i].func = GL_LoadEntry(funcs[i].name);
    if (*funcs[i].func == nullptr) all = false;
  }
  return all;
}

// Maps the message type to console output. Errors print with the error prefix, and deprecated or
// undefined behavior prints with the warning prefix. Portability warnings go through Con_Reportf,
// and every other type prints as a note. Source, id, severity and userParam are not used.
void APIENTRY GL_DebugOutput(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                             const GLchar *message, const void *userParam) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR:
      gEngfuncs.Con_Printf(S_OPENGL_ERROR "%s\n", message);
      break;
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
      gEngfuncs.Con_Printf(S_OPENGL_WARN "%s\n", message);
      break;
    case GL_DEBUG_TYPE_PORTABILITY:
      gEngfuncs.Con_Reportf(S_OPENGL_WARN "%s\n", message);
      break;
    default:
      gEngfuncs.Con_Printf(S_OPENGL_NOTE "%s\n", message);
      break;
  }
}

// A nonzero return from the engine means the query failed, so the attribute reads as 0.
int GL_GetAttributeValue(int attr) {
  int value = 0;
  if (gEngfuncs.GL_GetAttribute(attr, &value) != 0) return 0;
  return value;
}

// Reads the version out of the version string: the first number after any leading text
// ("OpenGL ES 3.2 Mesa ..." gives 3 and 2). False when there is none.
bool GL_ParseVersionString(const char *text, int *major, int *minor) {
  if (text == nullptr) return false;
  while (*text != '\0' && (*text < '0' || *text > '9')) ++text;
  if (*text == '\0') return false;
  double v = 0.0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    v = static_cast<double>(strtoul(text + 2, nullptr, 16));
  } else {
    char number[32];
    size_t n = 0;
    bool dot = false;
    while (n + 1 < sizeof(number) && ((*text >= '0' && *text <= '9') || (*text == '.' && !dot))) {
      if (*text == '.') dot = true;
      number[n++] = *text++;
    }
    number[n] = '\0';
    v = atof(number);
  }
  if (v == 0.0) return false;
  *major = static_cast<int>(v);
  *minor = static_cast<int>(v * 10.0) % 10;
  return true;
}

// Joins the names glGetStringi gives into one space-separated string.
const char *GL_BuildExtensionsString() {
  pglGetStringi = reinterpret_cast<decltype(pglGetStringi)>(gEngfuncs.GL_GetProcAddress("glGetStringi"));
  if (pglGetStringi == nullptr || glConfig.version_major < 3) return nullptr;
  GLint count = 0;
  pglGetIntegerv(GL_NUM_EXTENSIONS, &count);
  if (count <= 0) return nullptr;
  size_t total = 1;
  for (GLint i = 0; i < count; ++i) {
    const GLubyte *name = pglGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (name != nullptr) total += strlen(reinterpret_cast<const char *>(name)) + 1;
  }
  char *joined = static_cast<char *>(Mem_Calloc(r_temppool, total));
  if (joined == nullptr) return nullptr;
  size_t at = 0;
  for (GLint i = 0; i < count; ++i) {
    const GLubyte *name = pglGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (name == nullptr) continue;
    const size_t len = strlen(reinterpret_cast<const char *>(name));
    if (at + len + 1 >= total) break;
    memcpy(joined + at, name, len);
    at += len;
    joined[at++] = ' ';
  }
  return joined;
}

// In GL_InitExtensions the context is set to GLES_2_X before this runs, so the unit count there
// comes from GL_MAX_TEXTURE_IMAGE_UNITS. A count of one or less turns multitexture off and pins
// every count to 1. The coordinate and image-unit counts copy the unit count.
void GL_InitMultitexture() {
  if (GL_CheckExtension("multitexture", multitexturefuncs, COUNT(multitexturefuncs), "gl_arb_multitexture",
                        GL_ARB_MULTITEXTURE, 0.0f) ||
      GL_CheckExtension("multitexture_es1", multitexturefuncs_es, COUNT(multitexturefuncs_es), "gl_arb_multitexture",
                        GL_ARB_MULTITEXTURE, 0.0f) ||
      GL_CheckExtension("multitexture_es2", multitexturefuncs_es2, COUNT(multitexturefuncs_es2), "gl_arb_multitexture",
                        GL_ARB_MULTITEXTURE, 0.0f)) {
    GL_SetExtension(GL_ARB_MULTITEXTURE, true);
    // GL_MAX_TEXTURE_UNITS belongs to the fixed-function pipeline, which an ES 2.0 or
    // later context rejects; the count of image units answers for it there.
    glConfig.max_texture_units = 0;
    if (glConfig.context != CONTEXT_TYPE_GLES_2_X) pglGetIntegerv(GL_MAX_TEXTURE_UNITS, &glConfig.max_texture_units);
    if (glConfig.max_texture_units < 2) pglGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &glConfig.max_texture_units);
    if (glConfig.max_texture_units <= 1) {
      GL_SetExtension(GL_ARB_MULTITEXTURE, false);
      glConfig.max_texture_units = 1;
    }
    glConfig.max_texture_coords = glConfig.max_teximage_units = glConfig.max_texture_units;
  } else {
    glConfig.max_texture_units = glConfig.max_texture_coords = glConfig.max_teximage_units = 1;
  }
}

// Limits such as cube-map size, anisotropy and LOD bias are queried only after their check
// succeeds. Otherwise max_texture_anisotropy stays 0, which later clamps the anisotropy variable
// to 0. Where two names share a flag, the second is tried only when the first fails.
void GL_CheckExtensions() {
  GL_InitMultitexture();

  if (GL_CheckExtension("GL_OES_texture_cube_map", nullptr, 0, "gl_texture_cubemap", GL_TEXTURE_CUBEMAP_EXT, 0.0f))
    pglGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &glConfig.max_cubemap_size);

  glConfig.max_texture_anisotropy = 0.0f;
  if (GL_CheckExtension("GL_EXT_texture_filter_anisotropic", nullptr, 0, "gl_ext_anisotropic_filter", GL_ANISOTROPY_EXT,
                        0.0f))
    pglGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &glConfig.max_texture_anisotropy);

  if (GL_CheckExtension("GL_EXT_texture_lod_bias", nullptr, 0, "gl_texture_mipmap_biasing", GL_TEXTURE_LOD_BIAS, 0.0f))
    pglGetFloatv(GL_MAX_TEXTURE_LOD_BIAS, &glConfig.max_texture_lod_bias);

  // Non-power-of-two textures are assumed from version 3 on; below that the OES extension must be
  // listed.
  if (glConfig.version_major > 2)
    GL_SetExtension(GL_ARB_TEXTURE_NPOT_EXT, true);
  else
    GL_CheckExtension("GL_OES_texture_npot", nullptr, 0, "gl_texture_npot", GL_ARB_TEXTURE_NPOT_EXT, 0.0f);

  // Debug output is only tried in the extended context that -gldebug requests in
  // GL_SetupAttributes.
  if (glw_state.extended)
    GL_CheckExtension("GL_KHR_debug", debugoutputfuncs, COUNT(debugoutputfuncs), "gl_debug_output", GL_DEBUG_OUTPUT,
                      0.0f);
  else
    GL_SetExtension(GL_DEBUG_OUTPUT, false);

  GL_CheckExtension("vertex_buffer_object", vbofuncs, COUNT(vbofuncs), "gl_vertex_buffer_object",
                    GL_ARB_VERTEX_BUFFER_OBJECT_EXT, 0.0f);

  if (!GL_CheckExtension("GL_EXT_draw_range_elements", drawrangeelementsfuncs, COUNT(drawrangeelementsfuncs),
                         "gl_drawrangeelements", GL_DRAW_RANGEELEMENTS_EXT, 3.0f))
    GL_CheckExtension("GL_OES_draw_range_elements", drawrangeelementsfuncs, COUNT(drawrangeelementsfuncs),
                      "gl_drawrangeelements", GL_DRAW_RANGEELEMENTS_EXT, 3.0f);

  GL_CheckExtension("ES2 Shaders", shaderobjectsfuncs_gles, COUNT(shaderobjectsfuncs_gles), "gl_shaderobjects",
                    GL_SHADER_OBJECTS_EXT, 0.0f);

  if (!GL_CheckExtension("GL_OES_vertex_array_object", vaofuncs, COUNT(vaofuncs), "gl_vertex_array_object",
                         GL_ARB_VERTEX_ARRAY_OBJECT_EXT, 3.0f))
    GL_CheckExtension("GL_EXT_vertex_array_object", vaofuncs, COUNT(vaofuncs), "gl_vertex_array_object",
                      GL_ARB_VERTEX_ARRAY_OBJECT_EXT, 3.0f);

  GL_CheckExtension("GL_EXT_buffer_storage", bufferstoragefuncs, COUNT(bufferstoragefuncs), "gl_buffer_storage",
                    GL_BUFFER_STORAGE_EXT, 0.0f);

  GL_CheckExtension("GL_EXT_map_buffer_range", mapbufferrangefuncs, COUNT(mapbufferrangefuncs), "gl_map_buffer_range",
                    GL_MAP_BUFFER_RANGE_EXT, 3.0f);

  if (!GL_CheckExtension("GL_OES_draw_elements_base_vertex", drawrangeelementsbasevertexfuncs,
                         COUNT(drawrangeelementsbasevertexfuncs), "gl_drawrangeelementsbasevertex",
                         GL_DRAW_RANGE_ELEMENTS_BASE_VERTEX_EXT, 0.0f))
    GL_CheckExtension("GL_EXT_draw_elements_base_vertex", drawrangeelementsbasevertexfuncs,
                      COUNT(drawrangeelementsbasevertexfuncs), "gl_drawrangeelementsbasevertex",
                      GL_DRAW_RANGE_ELEMENTS_BASE_VERTEX_EXT, 3.2f);

  const char *ext = glConfig.extensions_string;
  // An ES 2 context gets framebuffer objects only with NPOT support plus both the rgb8_rgba8 and
  // packed_depth_stencil extensions. The 2.0 minimum then lets the OES check pass even when
  // GL_OES_framebuffer_object is not listed.
  const bool es2_fbo = GL_Support(GL_ARB_TEXTURE_NPOT_EXT) && ext != nullptr &&
                       GL_HasExtensionName(ext, "GL_OES_rgb8_rgba8") &&
                       GL_HasExtensionName(ext, "GL_OES_packed_depth_stencil");
  if (glConfig.version_major > 2 || es2_fbo)
    GL_CheckExtension("GL_OES_framebuffer_object", framebufferobjectfuncs, COUNT(framebufferobjectfuncs),
                      "gl_framebuffer_object", GL_FRAMEBUFFER_OBJECT_EXT, 2.0f);
  else
    GL_SetExtension(GL_FRAMEBUFFER_OBJECT_EXT, false);

  // These labels are not extension names, so loading their functions alone decides support.
  if (glConfig.version_major > 2 && GL_Support(GL_FRAMEBUFFER_OBJECT_EXT)) {
    GL_CheckExtension("framebuffer_blit", framebufferblitfuncs, COUNT(framebufferblitfuncs), "gl_framebuffer_object",
                      GL_FRAMEBUFFER_BLIT_EXT, 0.0f);
    GL_CheckExtension("framebuffer_multisample", framebuffermultisamplefuncs, COUNT(framebuffermultisamplefuncs),
                      "gl_framebuffer_object", GL_FRAMEBUFFER_MULTISAMPLE_EXT, 0.0f);
  } else {
    GL_SetExtension(GL_FRAMEBUFFER_BLIT_EXT, false);
    GL_SetExtension(GL_FRAMEBUFFER_MULTISAMPLE_EXT, false);
  }
}

}  // namespace

// Codes other than the six listed, including GL_NO_ERROR, give "UNKNOWN ERROR".
const char *GL_ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "UNKNOWN ERROR";
  }
}

// Matches whole names only: a hit must start the string or follow a space, and must end the string
// or precede a space. For example, "GL_EXT_texture" inside "GL_EXT_texture_filter_anisotropic" is
// rejected because '_' follows it. The search then resumes one character later.
bool GL_HasExtensionName(const char *extensions, const char *name) {
  if (extensions == nullptr || name == nullptr || *name == '\0') return false;
  const size_t length = strlen(name);
  for (const char *at = strstr(extensions, name); at != nullptr; at = strstr(at + 1, name)) {
    const bool starts = at == extensions || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// Indices outside 0..GL_EXTCOUNT-1 are ignored, and any nonzero enable is stored as 1.
void GL_SetExtension(int index, int enable) {
  if (index >= 0 && index < GL_EXTCOUNT) glConfig.extension[index] = enable ? 1 : 0;
}

qboolean GL_CheckExtension(const char *name, const dllfunc_t *funcs, int count, const char *cvarname, int index,
                           float minver) {
  // The minimum version becomes tenths, so 3.2 is 32, and it is compared with major*10+minor. The
  // flag is set at once so later steps can clear it.
  const int required = static_cast<int>(std::lround(minver * 10.0f));
  gEngfuncs.Con_Reportf("%s: %s ", "GL_CheckExtension", name);
  GL_SetExtension(index, true);

  bool disabled = false;
  // Creates the read-only GLCONFIG variable with default "1"; a value of 0 disables the feature.
  // gl_extensions set to 0 disables everything except the 1.1 core set.
  if (cvarname != nullptr) {
    char description[1024];
    Q_snprintf(description, sizeof(description), "enable or disable %s", name);
    const cvar_t *var = gEngfuncs.Cvar_Get(cvarname, "1", FCVAR_GLCONFIG | FCVAR_READ_ONLY, description);
    if (var != nullptr && var->value == 0.0f) disabled = true;
  }
  if (gl_extensions.value == 0.0f && index != GL_OPENGL_110) disabled = true;
  if (disabled) {
    gEngfuncs.Con_Reportf("- disabled\n");
    GL_SetExtension(index, false);
    return false;
  }

  // An unlisted extension name still passes when the context meets the minimum. For example, a 3.0
  // context with minver 3.0 gives 30 against 30 and goes on to load. A minver of 0, or an unknown
  // current version of 0, always fails here.
  if (IsExtensionName(name) && !GL_HasExtensionName(glConfig.extensions_string, name)) {
    const int current = glConfig.version_major * 10 + glConfig.version_minor;
    if (current < required || required == 0 || current == 0) {
      GL_SetExtension(index, false);
      gEngfuncs.Con_Reportf("- ^1failed\n");
      return false;
    }
  }

  // A single missing function clears the flag, and the result reported and returned is the flag's
  // final state.
  if (!GL_LoadTable(funcs, count)) GL_SetExtension(index, false);

  if (GL_Support(index)) {
    gEngfuncs.Con_Reportf("- ^2enabled\n");
    return true;
  }
  gEngfuncs.Con_Reportf("- ^1failed\n");
  return false;
}

// Always asks for an ES 2.0 context through EGL. -gldebug adds the debug flag and marks the
// context extended for GL_CheckExtensions. -glnoerr asks for a no-error context.
void GL_SetupAttributes(int safegl) {
  gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_PROFILE_MASK, REF_GL_CONTEXT_PROFILE_ES);
  gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_EGL, 1);
  gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_MAJOR_VERSION, 2);
  gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_MINOR_VERSION, 0);

  if (gEngfuncs.Sys_CheckParm("-gldebug")) {
    gEngfuncs.Con_Reportf("Creating an extended GL context for debug...\n");
    gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_FLAGS, REF_GL_CONTEXT_DEBUG_FLAG);
    glw_state.extended = true;
  }

  if (gEngfuncs.Sys_CheckParm("-glnoerr")) {
    gEngfuncs.Con_Reportf("Creating a no-error GL context...\n");
    gEngfuncs.GL_SetAttribute(REF_GL_CONTEXT_NO_ERROR, 1);
  }

  // Safe modes above SAFE_DONTCARE keep just these attributes. SAFE_DONTCARE prints its notice and
  // stops too, so only the lower modes set buffer sizes.
  if (safegl > SAFE_DONTCARE) return;
  gEngfuncs.Con_Printf("Trying safe opengl mode %d\n", safegl);
  if (safegl == SAFE_DONTCARE) return;

  gEngfuncs.GL_SetAttribute(REF_GL_DOUBLEBUFFER, 1);
  const int bits = gpGlobals != nullptr ? gpGlobals->desktopBitsPixel : 32;
  gEngfuncs.Con_Printf("bpp %d\n", bits);

  const int stencil = Q_TruncateToInt(gl_stencilbits.value);
  // From SAFE_NO through SAFE_NODEPTH, each mode drops one more request. SAFE_NO and SAFE_NOMSAA
  // ask for acceleration, stencil, alpha 8 and depth 24. SAFE_NOALPHA keeps only depth 24, and
  // SAFE_NODEPTH asks for depth 8.
  switch (safegl) {
    case SAFE_NO:
    case SAFE_NOMSAA:
      gEngfuncs.GL_SetAttribute(REF_GL_ACCELERATED_VISUAL, 1);
      gEngfuncs.GL_SetAttribute(REF_GL_STENCIL_SIZE, stencil);
      gEngfuncs.GL_SetAttribute(REF_GL_ALPHA_SIZE, 8);
      gEngfuncs.GL_SetAttribute(REF_GL_DEPTH_SIZE, 24);
      break;
    case SAFE_NOACC:
      gEngfuncs.GL_SetAttribute(REF_GL_STENCIL_SIZE, stencil);
      gEngfuncs.GL_SetAttribute(REF_GL_ALPHA_SIZE, 8);
      gEngfuncs.GL_SetAttribute(REF_GL_DEPTH_SIZE, 24);
      break;
    case SAFE_NOSTENCIL:
      gEngfuncs.GL_SetAttribute(REF_GL_ALPHA_SIZE, 8);
      gEngfuncs.GL_SetAttribute(REF_GL_DEPTH_SIZE, 24);
      break;
    case SAFE_NOALPHA:
      gEngfuncs.GL_SetAttribute(REF_GL_DEPTH_SIZE, 24);
      break;
    case SAFE_NODEPTH:
    case SAFE_NOCOLOR:
      gEngfuncs.GL_SetAttribute(REF_GL_DEPTH_SIZE, 8);
      break;
    default:
      break;
  }

  // SAFE_NOCOLOR requests no color sizes and turns MSAA off.
  if (safegl == SAFE_NOCOLOR) {
    gEngfuncs.Cvar_Set("gl_msaa_samples", "0");
    return;
  }

  // Channel sizes follow the desktop depth: 24 or more bits give 8/8/8, 16 to 23 give 5/6/5, and
  // below 16 give 3/3/2. With no globals the depth counts as 32.
  if (bits > 23) {
    gEngfuncs.GL_SetAttribute(REF_GL_RED_SIZE, 8);
    gEngfuncs.GL_SetAttribute(REF_GL_GREEN_SIZE, 8);
    gEngfuncs.GL_SetAttribute(REF_GL_BLUE_SIZE, 8);
  } else if (bits < 16) {
    gEngfuncs.GL_SetAttribute(REF_GL_RED_SIZE, 3);
    gEngfuncs.GL_SetAttribute(REF_GL_GREEN_SIZE, 3);
    gEngfuncs.GL_SetAttribute(REF_GL_BLUE_SIZE, 2);
  } else {
    gEngfuncs.GL_SetAttribute(REF_GL_RED_SIZE, 5);
    gEngfuncs.GL_SetAttribute(REF_GL_GREEN_SIZE, 6);
    gEngfuncs.GL_SetAttribute(REF_GL_BLUE_SIZE, 5);
  }

  // Only modes at or below SAFE_NO keep MSAA; every other mode writes 0 to gl_msaa_samples.
  if (safegl > SAFE_NO) {
    gEngfuncs.Cvar_Set("gl_msaa_samples", "0");
    return;
  }

  const int samples = Q_TruncateToInt(gEngfuncs.pfnGetCvarFloat("gl_msaa_samples"));
  // Only 2, 4, 8 or 16 samples request multisampling. Any other value, such as 6, requests none
  // and records 0.
  if (samples == 2 || samples == 4 || samples == 8 || samples == 16) {
    gEngfuncs.GL_SetAttribute(REF_GL_MULTISAMPLEBUFFERS, 1);
    gEngfuncs.GL_SetAttribute(REF_GL_MULTISAMPLESAMPLES, samples);
    glConfig.max_multisamples = samples;
  } else {
    gEngfuncs.GL_SetAttribute(REF_GL_MULTISAMPLEBUFFERS, 0);
    gEngfuncs.GL_SetAttribute(REF_GL_MULTISAMPLESAMPLES, 0);
    glConfig.max_multisamples = 0;
  }
}

// Runs once the context exists and reads back the buffer sizes actually granted. The core 1.1 set
// is loaded first because every later query goes through those pointers. If it fails, the string
// and version reads that check their pointers are skipped.
void GL_InitExtensions(void) {
  glConfig.color_bits = GL_GetAttributeValue(REF_GL_RED_SIZE) + GL_GetAttributeValue(REF_GL_GREEN_SIZE) +
                        GL_GetAttributeValue(REF_GL_BLUE_SIZE);
  glConfig.alpha_bits = GL_GetAttributeValue(REF_GL_ALPHA_SIZE);
  glConfig.depth_bits = GL_GetAttributeValue(REF_GL_DEPTH_SIZE);
  glConfig.stencil_bits = GL_GetAttributeValue(REF_GL_STENCIL_SIZE);
  glState.stencilEnabled = glConfig.stencil_bits != 0;
  glConfig.msaasamples = GL_GetAttributeValue(REF_GL_MULTISAMPLESAMPLES);
  glConfig.version_major = GL_GetAttributeValue(REF_GL_CONTEXT_MAJOR_VERSION);
  glConfig.version_minor = GL_GetAttributeValue(REF_GL_CONTEXT_MINOR_VERSION);
  glConfig.context = CONTEXT_TYPE_GLES_2_X;

  // Extension 0: the core set, without a variable or a version test.
  gEngfuncs.Con_Reportf("%s: %s ", "GL_CheckExtension", "OpenGL 1.1.0");
  GL_SetExtension(GL_OPENGL_110, true);
  if (!GL_LoadTable(opengl_110funcs, COUNT(opengl_110funcs))) GL_SetExtension(GL_OPENGL_110, false);
  gEngfuncs.Con_Reportf(GL_Support(GL_OPENGL_110) ? "- ^2enabled\n" : "- ^1failed\n");

  if (pglGetString != nullptr) {
    glConfig.vendor_string = reinterpret_cast<const char *>(pglGetString(GL_VENDOR));
    glConfig.renderer_string = reinterpret_cast<const char *>(pglGetString(GL_RENDERER));
    glConfig.version_string = reinterpret_cast<const char *>(pglGetString(GL_VERSION));
    glConfig.extensions_string = reinterpret_cast<const char *>(pglGetString(GL_EXTENSIONS));
  }

  // GL_MAJOR_VERSION is an ES 3.0 query that an ES 2.0 context rejects with an error, so
  // it is asked only when the version string says the context is new enough.
  int major = 0, minor = 0;
  // The version comes first from the context attributes. A parsed version string replaces it, and
  // for 3.x strings the GL_MAJOR_VERSION query overrides both when it returns nonzero.
  const bool parsed = GL_ParseVersionString(glConfig.version_string, &major, &minor);
  if (parsed && major >= 3 && pglGetIntegerv != nullptr) {
    GLint queried_major = 0, queried_minor = 0;
    pglGetIntegerv(GL_MAJOR_VERSION, &queried_major);
    pglGetIntegerv(GL_MINOR_VERSION, &queried_minor);
    if (queried_major != 0) {
      major = queried_major;
      minor = queried_minor;
    }
  }
  if (parsed) {
    glConfig.version_major = major;
    glConfig.version_minor = minor;
  }

  // A context that returns no GL_EXTENSIONS string gets one joined from glGetStringi, so name
  // checks still work.
  if (glConfig.extensions_string == nullptr) glConfig.extensions_string = GL_BuildExtensionsString();
  pglDepthRangef = reinterpret_cast<decltype(pglDepthRangef)>(gEngfuncs.GL_GetProcAddress("glDepthRangef"));

  gEngfuncs.Con_Reportf("^3Video^7: %s\n", glConfig.renderer_string != nullptr ? glConfig.renderer_string : "");
  glConfig.context = CONTEXT_TYPE_GLES_2_X;
  glConfig.wrapper = GLES_WRAPPER_NONE;
  glConfig.hardware_type = GLHW_GENERIC;

  GL_CheckExtensions();

  // The emulation belongs to this context: it is built for every new one.
  GL2_ShimInit();

  glConfig.max_2d_texture_size = 0;
  // A missing or non-positive maximum texture size falls back to 256.
  if (pglGetIntegerv != nullptr) pglGetIntegerv(GL_MAX_TEXTURE_SIZE, &glConfig.max_2d_texture_size);
  if (glConfig.max_2d_texture_size < 1) glConfig.max_2d_texture_size = 256;

  // The callback and synchronous output are installed only in developer mode. Low-severity
  // messages are enabled whenever debug output is supported.
  if (GL_Support(GL_DEBUG_OUTPUT)) {
    if (gpGlobals != nullptr && gpGlobals->developer) {
      gEngfuncs.Con_Reportf("Installing GL_DebugOutput...\n");
      pglDebugMessageCallbackARB(GL_DebugOutput, nullptr);
      pglEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    }
    pglDebugMessageControlARB(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_TRUE);
  }

  char size[32];
  Q_snprintf(size, sizeof(size), "%i", glConfig.max_2d_texture_size);
  gEngfuncs.Cvar_Get("gl_max_size", size, 0, "opengl texture max dims (compatibility cvar, does nothing)");

  // Clamps the anisotropy variable to 0..max; with anisotropy unsupported the maximum is 0, so the
  // value becomes 0.
  float anisotropy = gl_texture_anisotropy.value;
  if (anisotropy < 0.0f) anisotropy = 0.0f;
  if (anisotropy > glConfig.max_texture_anisotropy) anisotropy = glConfig.max_texture_anisotropy;
  gEngfuncs.Cvar_SetValue(gl_texture_anisotropy.name, anisotropy);

  R_RenderInfo(true);

  // Frame counters start at 1 once the context is ready.
  tr.visframecount = 1;
  tr.framecount = 1;
  glw_state.initialized = true;
}

// Only the flags and the initialized state are cleared; function pointers and strings are left as
// they were.
void GL_ClearExtensions(void) {
  glw_state.initialized = false;
  for (int i = 0; i < GL_EXTCOUNT; ++i) GL_SetExtension(i, false);
}

// Missing strings print as empty, and the extension list goes through Con_Reportf. The vsync line
// is left out at startup.
void R_RenderInfo(qboolean startup) {
  gEngfuncs.Con_Printf("\n");
  gEngfuncs.Con_Printf("GL_VENDOR: %s\n", glConfig.vendor_string != nullptr ? glConfig.vendor_string : "");
  gEngfuncs.Con_Printf("GL_RENDERER: %s\n", glConfig.renderer_string != nullptr ? glConfig.renderer_string : "");
  gEngfuncs.Con_Printf("GL_VERSION: %s\n", glConfig.version_string != nullptr ? glConfig.version_string : "");
  gEngfuncs.Con_Reportf("GL_EXTENSIONS: %s\n", glConfig.extensions_string != nullptr ? glConfig.extensions_string : "");
  gEngfuncs.Con_Printf("GL_MAX_TEXTURE_SIZE: %i\n", glConfig.max_2d_texture_size);
  if (GL_Support(GL_ARB_MULTITEXTURE))
    gEngfuncs.Con_Printf("GL_MAX_TEXTURE_UNITS_ARB: %i\n", glConfig.max_texture_units);
  if (GL_Support(GL_TEXTURE_CUBEMAP_EXT))
    gEngfuncs.Con_Printf("GL_MAX_CUBE_MAP_TEXTURE_SIZE_ARB: %i\n", glConfig.max_cubemap_size);
  if (GL_Support(GL_ANISOTROPY_EXT))
    gEngfuncs.Con_Printf("GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT: %.1f\n", glConfig.max_texture_anisotropy);
  gEngfuncs.Con_Printf("\n");
  gEngfuncs.Con_Printf("MODE: %ix%i\n", gpGlobals != nullptr ? gpGlobals->width : 0,
                       gpGlobals != nullptr ? gpGlobals->height : 0);
  gEngfuncs.Con_Printf("\n");
  if (!startup) gEngfuncs.Con_Printf("VERTICAL SYNC: %s\n", gl_vsync->value != 0.0f ? "enabled" : "disabled");
  gEngfuncs.Con_Printf("Color %d bits, Alpha %d bits, Depth %d bits, Stencil %d bits\n", glConfig.color_bits,
                       glConfig.alpha_bits, glConfig.depth_bits, glConfig.stencil_bits);
}

void R_RenderInfo_f(void) { R_RenderInfo(false); }

// Reports at most one pending error per call, and only in developer mode with gl_check_errors set
// and glGetError loaded. The file and line come from the caller.
void GL_CheckForErrors_(const char *filename, int fileline) {
  if (gl_check_errors.value == 0.0f || gpGlobals == nullptr || !gpGlobals->developer || pglGetError == nullptr) return;
  const GLenum error = pglGetError();
  if (error == GL_NO_ERROR) return;
  gEngfuncs.Con_Printf(S_OPENGL_ERROR "%s (at %s:%i)\n", GL_ErrorName(error), filename, fileline);
}
