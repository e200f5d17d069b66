// The matrix stack: the model-view and projection matrices kept here (column-major, as
// GL keeps them) and multiplied into each program's uniform when it draws next; the
// texture matrix mode addresses one no program reads.
#include "glrender/gl2_shim/gl2_entries.h"

#include <string.h>

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

void GL2_MatricesChanged() { ctx.matrix.update = ~0ull; }

void GL2_SetIdentity(GLfloat *m) {
  memset(m, 0, 16 * sizeof(GLfloat));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// A batch waiting to be drawn was made under the matrices as they were.
void GL2_MatrixWillChange() {
  if (ctx.matrix.current != ctx.matrix.dummy) GL2_StateChanged();
}

// out = a × b, column-major; out may be neither a nor b.
void GL2_Multiply(const GLfloat *a, const GLfloat *b, GLfloat *out) {
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      GLfloat sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      out[col * 4 + row] = sum;
    }
  }
}

}  // namespace

void APIENTRY GL2_MatrixMode(GLenum mode) {
  ctx.matrix.mode = mode;
  switch (mode) {
    case GL_MODELVIEW:
      ctx.matrix.current = ctx.matrix.mv;
      break;
    case GL_PROJECTION:
      ctx.matrix.current = ctx.matrix.pr;
      break;
    default:
      ctx.matrix.current = ctx.matrix.dummy;
      break;
  }
}

void APIENTRY GL2_LoadIdentity(void) {
  GL2_MatrixWillChange();
  GL2_SetIdentity(ctx.matrix.current);
  GL2_MatricesChanged();
}

void APIENTRY GL2_LoadMatrixf(const GLfloat *m) {
  if (m == nullptr) return;
  GL2_MatrixWillChange();
  memcpy(ctx.matrix.current, m, 16 * sizeof(GLfloat));
  GL2_MatricesChanged();
}

void APIENTRY GL2_Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  GLfloat ortho[16] = {};
  ortho[0] = static_cast<GLfloat>(2.0 / (r - l));
  ortho[5] = static_cast<GLfloat>(2.0 / (t - b));
  ortho[10] = static_cast<GLfloat>(-2.0 / (f - n));
  ortho[12] = static_cast<GLfloat>(-(r + l) / (r - l));
  ortho[13] = static_cast<GLfloat>(-(t + b) / (t - b));
  ortho[14] = static_cast<GLfloat>(-(f + n) / (f - n));
  ortho[15] = 1.0f;
  GLfloat product[16];
  GL2_MatrixWillChange();
  GL2_Multiply(ctx.matrix.current, ortho, product);
  memcpy(ctx.matrix.current, product, sizeof(product));
  GL2_MatricesChanged();
}

void APIENTRY GL2_GetFloatv(GLenum pname, GLfloat *out) {
  switch (pname) {
    case GL_FOG_COLOR:
      memcpy(out, ctx.streams.fog, 4 * sizeof(GLfloat));
      return;
    case GL_MODELVIEW_MATRIX:
      memcpy(out, ctx.matrix.mv, 16 * sizeof(GLfloat));
      return;
    case GL_PROJECTION_MATRIX:
      memcpy(out, ctx.matrix.pr, 16 * sizeof(GLfloat));
      return;
    default:
      ctx.real.GetFloatv(pname, out);
  }
}

void APIENTRY GL2_DepthRange(GLclampd zNear, GLclampd zFar) {
  GL2_Sync();
  if (pglDepthRangef != nullptr) pglDepthRangef(static_cast<GLfloat>(zNear), static_cast<GLfloat>(zFar));
}

// Entry points with no meaning on this pipeline.
void APIENTRY GL2_Scalef(GLfloat, GLfloat, GLfloat) {}
void APIENTRY GL2_Translatef(GLfloat, GLfloat, GLfloat) {}

void GL2_ResetMatrices(void) {
  GL2_SetIdentity(ctx.matrix.mv);
  GL2_SetIdentity(ctx.matrix.pr);
  GL2_SetIdentity(ctx.matrix.dummy);
  GL2_SetIdentity(ctx.matrix.mvp);
  ctx.matrix.mode = GL_MODELVIEW;
  ctx.matrix.current = ctx.matrix.mv;
  ctx.matrix.update = ~0ull;
}
