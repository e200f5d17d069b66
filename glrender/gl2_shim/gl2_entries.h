// The emulated entry points, one group per file, for the installer (gl2_install.cpp) to
// put in the renderer's GL pointers. Only the emulation's own files include this.
#pragma once

#include "glrender/gl2_shim/gl2_shim.h"

// Bit `bit` of an attribute or flag set.
constexpr GLuint kBit(int bit) { return 1u << bit; }

// The vertex stream (gl2_stream.cpp).
void APIENTRY GL2_Begin(GLenum prim);
void APIENTRY GL2_End(void);
void APIENTRY GL2_Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void APIENTRY GL2_Vertex3fv(const GLfloat *v);
void APIENTRY GL2_Vertex2f(GLfloat x, GLfloat y);
void APIENTRY GL2_Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void APIENTRY GL2_Color3f(GLfloat r, GLfloat g, GLfloat b);
void APIENTRY GL2_Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void APIENTRY GL2_Color4ubv(const GLubyte *v);
void APIENTRY GL2_TexCoord2f(GLfloat s, GLfloat t);
void APIENTRY GL2_MultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t);

// Fixed-function switches (gl2_state.cpp).
void APIENTRY GL2_AlphaFunc(GLenum func, GLclampf ref);
void APIENTRY GL2_PointSize(GLfloat size);
void APIENTRY GL2_Fogf(GLenum pname, GLfloat value);
void APIENTRY GL2_Fogfv(GLenum pname, const GLfloat *values);
void APIENTRY GL2_Fogi(GLenum pname, GLint value);
void APIENTRY GL2_Enable(GLenum cap);
void APIENTRY GL2_Disable(GLenum cap);
GLboolean APIENTRY GL2_IsEnabled(GLenum cap);
void APIENTRY GL2_BlendFunc(GLenum src, GLenum dst);
void APIENTRY GL2_DepthMask(GLboolean flag);
void APIENTRY GL2_DepthFunc(GLenum func);
void APIENTRY GL2_Normal3fv(const GLfloat *);
void APIENTRY GL2_Hint(GLenum, GLenum);
void APIENTRY GL2_TexEnvi(GLenum target, GLenum pname, GLint value);
void APIENTRY GL2_TexEnvf(GLenum target, GLenum pname, GLfloat value);
void APIENTRY GL2_ActiveTexture(GLenum unit);
void APIENTRY GL2_ShadeModel(GLenum);
void APIENTRY GL2_PolygonMode(GLenum, GLenum);
void APIENTRY GL2_DrawBuffer(GLenum);

// The matrix stack (gl2_matrix.cpp).
void APIENTRY GL2_MatrixMode(GLenum mode);
void APIENTRY GL2_LoadIdentity(void);
void APIENTRY GL2_LoadMatrixf(const GLfloat *m);
void APIENTRY GL2_Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void APIENTRY GL2_GetFloatv(GLenum pname, GLfloat *out);
void APIENTRY GL2_DepthRange(GLclampd zNear, GLclampd zFar);
void APIENTRY GL2_Scalef(GLfloat, GLfloat, GLfloat);
void APIENTRY GL2_Translatef(GLfloat, GLfloat, GLfloat);

// Texture uploads (gl2_textures.cpp).
void APIENTRY GL2_TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const GLvoid *pixels);
void APIENTRY GL2_TexParameteri(GLenum target, GLenum pname, GLint param);

// Client arrays (gl2_arrays.cpp).
void APIENTRY GL2_BindBuffer(GLenum target, GLuint buffer);
// Goes through the cached binder, which skips an array already bound and does nothing when the GL
// has no entry point.
void APIENTRY GL2_BindVertexArrayEntry(GLuint array);
// Must come before enabling, disabling or pointing the texture coordinate array; the unit it sets
// picks the slot.
void APIENTRY GL2_ClientActiveTexture(GLenum unit);
// Sets or clears one attribute bit. The bits take effect at the next client-array draw.
void APIENTRY GL2_EnableClientState(GLenum array);
void APIENTRY GL2_DisableClientState(GLenum array);
// Records the pointer only. Under a bound array buffer it is an offset into that buffer.
void APIENTRY GL2_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void APIENTRY GL2_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
void APIENTRY GL2_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer);
// Flushes the waiting batch, sets the arrays up over vertices 0 to first + count - 1, and draws as
// a run of its own. A count of 0 or less does nothing.
void APIENTRY GL2_DrawArrays(GLenum mode, GLint first, GLsizei count);
// Gives no vertex range. Under mandatory vertex array objects, arrays held in client memory are
// switched off with a console error.
void APIENTRY GL2_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices);
// start and end bound the vertices copied from client memory. Without the ranged entry point it
// falls back to the plain elements draw.
void APIENTRY GL2_DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                    const GLvoid *indices);
