// The GL state backend: what is bound and enabled per texture unit, so that redundant GL
// calls are skipped, the render modes as blend and alpha-test state, and the
// polygon-offset stack of decals and brush models. The entries handed to the engine and
// the client library are declared with the other table entries (r_entries.h).
#pragma once

#include "glrender/r_entries.h"
#include "glrender/r_local.h"

void GL_PushPolygonOffset(float factor, float units);
void GL_PopPolygonOffset(void);
void GL_LoadMatrix(const matrix4x4 source);  // row-major renderer matrix into the current GL matrix
void GL_Cull(GLenum cull);                   // 0 = no culling
void GL_DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid *indices);
