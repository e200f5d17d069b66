// The fixed-function switches: alpha test, fog, point size and the texture environment
// are the emulation's own and reach the programs as flags and uniforms; blending and
// the depth test wait in the GL state cache (gl2_draw.cpp) until something draws; the
// switches ES lacks are swallowed.
#include "glrender/gl2_shim/gl2_entries.h"

#include <string.h>

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

// Texture targets and coordinate generation are fixed-function switches: the programs
// sample whatever the batch brings, and ES would only answer them with an error.
bool GL2_IsFixedFunctionCap(GLenum cap) {
  switch (cap) {
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_3D:
    case GL_TEXTURE_CUBE_MAP:
    case GL_TEXTURE_RECTANGLE:
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q:
      return true;
    default:
      return false;
  }
}

// Blend and depth state waits for the next draw only while batches do; otherwise the GL
// gets it at once (unless it has it already).
void GL2_RasterChanged() {
  if (!ctx.batching) GL2_Sync();
}

// Fog and alpha testing are the emulation's own switches; blending and the depth test
// reach the GL when something draws; the fixed-function ones ES lacks are swallowed; every
// other switch goes to the context.
void GL2_SetCap(GLenum cap, bool on, decltype(pglEnable) real) {
  switch (cap) {
    case GL_FOG:
      ctx.state.fog = on;
      return;
    case GL_ALPHA_TEST:
      ctx.state.alpha_test = on;
      return;
    case GL_BLEND:
      ctx.want.blend = on;
      GL2_RasterChanged();
      return;
    case GL_DEPTH_TEST:
      ctx.want.depth_test = on;
      GL2_RasterChanged();
      return;
    default:
      if (GL2_IsFixedFunctionCap(cap)) return;
      GL2_Sync();
      real(cap);
  }
}

// Texture environments: unit 1's mode is kept, since the programs add unit 1's colour
// while it is GL_ADD (the luma layer of alias models) and multiply it otherwise. Every
// other unit and parameter has no meaning on this pipeline.
void GL2_TexEnvMode(GLenum target, GLenum pname, GLenum mode) {
  if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE || ctx.state.active_unit != 1) return;
  if (mode == ctx.state.tex1_env) return;
  // A batch waiting to be drawn was made under the mode as it was.
  GL2_StateChanged();
  ctx.state.tex1_env = mode;
  ctx.streams.uchanged = true;
}

}  // namespace

void APIENTRY GL2_AlphaFunc(GLenum func, GLclampf ref) {
  if (ref != ctx.streams.alpharef) GL2_StateChanged();
  ctx.streams.alpharef = ref;
  ctx.streams.uchanged = true;
}

// ES draws a point as large as its vertex program says, and says nothing by itself.
void APIENTRY GL2_PointSize(GLfloat size) {
  if (!(size > 0.0f)) return;  // GL_INVALID_VALUE: the size stays
  if (size != ctx.streams.point_size) GL2_StateChanged();
  ctx.streams.point_size = size;
  ctx.streams.uchanged = true;
}

void APIENTRY GL2_Fogf(GLenum pname, GLfloat value) {
  if (pname != GL_FOG_DENSITY) return;
  if (value != ctx.streams.fog[3]) GL2_StateChanged();
  ctx.streams.fog[3] = value;
  ctx.streams.uchanged = true;
}

void APIENTRY GL2_Fogfv(GLenum pname, const GLfloat *values) {
  if (pname != GL_FOG_COLOR || values == nullptr) return;
  if (memcmp(values, ctx.streams.fog, 3 * sizeof(GLfloat)) != 0) GL2_StateChanged();
  ctx.streams.fog[0] = values[0];
  ctx.streams.fog[1] = values[1];
  ctx.streams.fog[2] = values[2];
  ctx.streams.uchanged = true;
}

// The programs draw exponential fog only; the mode is kept so that linear (custom) fog
// is left out instead of being drawn with whatever density was set last.
void APIENTRY GL2_Fogi(GLenum pname, GLint value) {
  if (pname == GL_FOG_MODE) ctx.state.fog_mode = static_cast<GLenum>(value);
}

void APIENTRY GL2_Enable(GLenum cap) { GL2_SetCap(cap, true, ctx.real.Enable); }

void APIENTRY GL2_Disable(GLenum cap) { GL2_SetCap(cap, false, ctx.real.Disable); }

GLboolean APIENTRY GL2_IsEnabled(GLenum cap) {
  switch (cap) {
    case GL_FOG:
      return ctx.state.fog ? GL_TRUE : GL_FALSE;
    case GL_BLEND:
      return ctx.want.blend ? GL_TRUE : GL_FALSE;
    case GL_DEPTH_TEST:
      return ctx.want.depth_test ? GL_TRUE : GL_FALSE;
    default:
      return ctx.real.IsEnabled(cap);
  }
}

void APIENTRY GL2_BlendFunc(GLenum src, GLenum dst) {
  ctx.want.blend_src = src;
  ctx.want.blend_dst = dst;
  GL2_RasterChanged();
}

void APIENTRY GL2_DepthMask(GLboolean flag) {
  ctx.want.depth_mask = flag != GL_FALSE;
  GL2_RasterChanged();
}

void APIENTRY GL2_DepthFunc(GLenum func) {
  ctx.want.depth_func = func;
  GL2_RasterChanged();
}

void APIENTRY GL2_TexEnvi(GLenum target, GLenum pname, GLint value) {
  GL2_TexEnvMode(target, pname, static_cast<GLenum>(value));
}
void APIENTRY GL2_TexEnvf(GLenum target, GLenum pname, GLfloat value) {
  GL2_TexEnvMode(target, pname, static_cast<GLenum>(value));
}

// Selecting a unit changes nothing a waiting batch draws with; binding a texture does,
// and that call brings the GL up to date itself.
void APIENTRY GL2_ActiveTexture(GLenum unit) {
  ctx.state.active_unit = static_cast<int>(unit - GL_TEXTURE0);
  if (ctx.real.ActiveTextureARB != nullptr) ctx.real.ActiveTextureARB(unit);
}
void APIENTRY GL2_ShadeModel(GLenum) {}
void APIENTRY GL2_PolygonMode(GLenum, GLenum) {}
void APIENTRY GL2_DrawBuffer(GLenum) {}

// Entry points with no meaning on this pipeline.
void APIENTRY GL2_Normal3fv(const GLfloat *) {}
void APIENTRY GL2_Hint(GLenum, GLenum) {}
