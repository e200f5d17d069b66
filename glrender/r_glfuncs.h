// The renderer's GL entry points: one module-global pointer per function, named pgl +
// the GL name, null until GL_InitExtensions loads it (or the immediate-mode emulation
// puts its own function there). Every GL call of the renderer goes through these.
//
// The lists are X-macros, X(return type, pointer name without "pgl", parameters), so
// that the declarations, the definitions and the loading tables cannot drift apart.
#pragma once

#include "glrender/gl_export.h"

// The 1.1 core set, loaded as extension 0 under the names "gl" + name.
// clang-format off
#define QORV_GL_FUNCS_110(X)                                                                                    \
  X(void, ClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha))                           \
  X(void, Clear, (GLbitfield mask))                                                                            \
  X(void, AlphaFunc, (GLenum func, GLclampf ref))                                                              \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor))                                                         \
  X(void, CullFace, (GLenum mode))                                                                             \
  X(void, DrawBuffer, (GLenum mode))                                                                           \
  X(void, ReadBuffer, (GLenum mode))                                                                           \
  X(void, Accum, (GLenum op, GLfloat value))                                                                   \
  X(void, Enable, (GLenum cap))                                                                                \
  X(void, Disable, (GLenum cap))                                                                               \
  X(void, EnableClientState, (GLenum cap))                                                                     \
  X(void, DisableClientState, (GLenum cap))                                                                    \
  X(void, GetBooleanv, (GLenum pname, GLboolean * params))                                                     \
  X(void, GetDoublev, (GLenum pname, GLdouble * params))                                                       \
  X(void, GetFloatv, (GLenum pname, GLfloat * params))                                                         \
  X(void, GetIntegerv, (GLenum pname, GLint * params))                                                         \
  X(GLenum, GetError, (void))                                                                                  \
  X(const GLubyte *, GetString, (GLenum name))                                                                 \
  X(void, Finish, (void))                                                                                      \
  X(void, Flush, (void))                                                                                       \
  X(void, ClearDepth, (GLclampd depth))                                                                        \
  X(void, DepthFunc, (GLenum func))                                                                            \
  X(void, DepthMask, (GLboolean flag))                                                                         \
  X(void, DepthRange, (GLclampd zNear, GLclampd zFar))                                                         \
  X(void, FrontFace, (GLenum mode))                                                                            \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid *indices))                      \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                               \
  X(void, ColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha))                        \
  X(void, IndexPointer, (GLenum type, GLsizei stride, const GLvoid *ptr))                                      \
  X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr))                         \
  X(void, NormalPointer, (GLenum type, GLsizei stride, const GLvoid *ptr))                                     \
  X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr))                          \
  X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr))                       \
  X(void, ArrayElement, (GLint i))                                                                             \
  X(void, Color3f, (GLfloat red, GLfloat green, GLfloat blue))                                                 \
  X(void, Color3fv, (const GLfloat *v))                                                                        \
  X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                                  \
  X(void, Color4fv, (const GLfloat *v))                                                                        \
  X(void, Color3ub, (GLubyte red, GLubyte green, GLubyte blue))                                                \
  X(void, Color4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha))                                 \
  X(void, Color4ubv, (const GLubyte *v))                                                                       \
  X(void, TexCoord1f, (GLfloat s))                                                                             \
  X(void, TexCoord2f, (GLfloat s, GLfloat t))                                                                  \
  X(void, TexCoord3f, (GLfloat s, GLfloat t, GLfloat r))                                                       \
  X(void, TexCoord4f, (GLfloat s, GLfloat t, GLfloat r, GLfloat q))                                            \
  X(void, TexCoord1fv, (const GLfloat *v))                                                                     \
  X(void, TexCoord2fv, (const GLfloat *v))                                                                     \
  X(void, TexCoord3fv, (const GLfloat *v))                                                                     \
  X(void, TexCoord4fv, (const GLfloat *v))                                                                     \
  X(void, TexGenf, (GLenum coord, GLenum pname, GLfloat param))                                                \
  X(void, TexGenfv, (GLenum coord, GLenum pname, const GLfloat *params))                                       \
  X(void, TexGeni, (GLenum coord, GLenum pname, GLint param))                                                  \
  X(void, Vertex2f, (GLfloat x, GLfloat y))                                                                    \
  X(void, Vertex3f, (GLfloat x, GLfloat y, GLfloat z))                                                         \
  X(void, Vertex3fv, (const GLfloat *v))                                                                       \
  X(void, Normal3f, (GLfloat nx, GLfloat ny, GLfloat nz))                                                      \
  X(void, Normal3fv, (const GLfloat *v))                                                                       \
  X(void, Begin, (GLenum mode))                                                                                \
  X(void, End, (void))                                                                                         \
  X(void, LineWidth, (GLfloat width))                                                                          \
  X(void, PointSize, (GLfloat size))                                                                           \
  X(void, MatrixMode, (GLenum mode))                                                                           \
  X(void, Ortho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)) \
  X(void, RasterPos2f, (GLfloat x, GLfloat y))                                                                 \
  X(void, Frustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)) \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                                         \
  X(void, PushMatrix, (void))                                                                                  \
  X(void, PopMatrix, (void))                                                                                   \
  X(void, PushAttrib, (GLbitfield mask))                                                                       \
  X(void, PopAttrib, (void))                                                                                   \
  X(void, LoadIdentity, (void))                                                                                \
  X(void, LoadMatrixd, (const GLdouble *m))                                                                    \
  X(void, LoadMatrixf, (const GLfloat *m))                                                                     \
  X(void, MultMatrixd, (const GLdouble *m))                                                                    \
  X(void, MultMatrixf, (const GLfloat *m))                                                                     \
  X(void, Rotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z))                                       \
  X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z))                                           \
  X(void, Scaled, (GLdouble x, GLdouble y, GLdouble z))                                                        \
  X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z))                                                           \
  X(void, Translated, (GLdouble x, GLdouble y, GLdouble z))                                                    \
  X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z))                                                       \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels)) \
  X(void, DrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid *pixels))       \
  X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask))                                                  \
  X(void, StencilMask, (GLuint mask))                                                                          \
  X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass))                                                \
  X(void, ClearStencil, (GLint s))                                                                             \
  X(GLboolean, IsEnabled, (GLenum cap))                                                                        \
  X(GLboolean, IsList, (GLuint list))                                                                          \
  X(GLboolean, IsTexture, (GLuint texture))                                                                    \
  X(void, TexEnvf, (GLenum target, GLenum pname, GLfloat param))                                               \
  X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat *params))                                      \
  X(void, TexEnvi, (GLenum target, GLenum pname, GLint param))                                                 \
  X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param))                                         \
  X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat *params))                                \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                           \
  X(void, Hint, (GLenum target, GLenum mode))                                                                  \
  X(void, PixelStoref, (GLenum pname, GLfloat param))                                                          \
  X(void, PixelStorei, (GLenum pname, GLint param))                                                            \
  X(void, GenTextures, (GLsizei n, GLuint * textures))                                                         \
  X(void, DeleteTextures, (GLsizei n, const GLuint *textures))                                                 \
  X(void, BindTexture, (GLenum target, GLuint texture))                                                        \
  X(void, TexImage1D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, TexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, CopyTexImage1D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLint border)) \
  X(void, CopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border)) \
  X(void, CopyTexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width))     \
  X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height))                                          \
  X(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid *pixels))               \
  X(void, GetTexEnviv, (GLenum target, GLenum pname, GLint * params))                                          \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                                      \
  X(void, PolygonMode, (GLenum face, GLenum mode))                                                             \
  X(void, PolygonStipple, (const GLubyte *mask))                                                               \
  X(void, ClipPlane, (GLenum plane, const GLdouble *equation))                                                 \
  X(void, GetClipPlane, (GLenum plane, GLdouble * equation))                                                   \
  X(void, ShadeModel, (GLenum mode))                                                                           \
  X(void, GetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint * params))                  \
  X(void, GetTexLevelParameterfv, (GLenum target, GLint level, GLenum pname, GLfloat * params))                \
  X(void, Fogfv, (GLenum pname, const GLfloat *params))                                                        \
  X(void, Fogf, (GLenum pname, GLfloat param))                                                                 \
  X(void, Fogi, (GLenum pname, GLint param))
// clang-format on

// Every other entry point the renderer calls. The loading tables of the extensions
// (r_context.cpp) say under which GL names each is looked up.
// clang-format off
#define QORV_GL_FUNCS_EXT(X)                                                                                    \
  /* multitexture */                                                                                           \
  X(void, MultiTexCoord1f, (GLenum target, GLfloat s))                                                         \
  X(void, MultiTexCoord2f, (GLenum target, GLfloat s, GLfloat t))                                              \
  X(void, MultiTexCoord3f, (GLenum target, GLfloat s, GLfloat t, GLfloat r))                                   \
  X(void, MultiTexCoord4f, (GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q))                        \
  X(void, ActiveTexture, (GLenum texture))                                                                     \
  X(void, ActiveTextureARB, (GLenum texture))                                                                  \
  X(void, ClientActiveTexture, (GLenum texture))                                                               \
  X(void, ClientActiveTextureARB, (GLenum texture))                                                            \
  /* vertex buffers */                                                                                         \
  X(void, BindBufferARB, (GLenum target, GLuint buffer))                                                       \
  X(void, DeleteBuffersARB, (GLsizei n, const GLuint *buffers))                                                \
  X(void, GenBuffersARB, (GLsizei n, GLuint * buffers))                                                        \
  X(GLboolean, IsBufferARB, (GLuint buffer))                                                                   \
  X(void, BufferDataARB, (GLenum target, GLsizeiptrARB size, const GLvoid *data, GLenum usage))                \
  X(void, BufferSubDataARB, (GLenum target, GLintptrARB offset, GLsizeiptrARB size, const GLvoid *data))       \
  /* shaders, kept under their ARB names */                                                                    \
  X(void, DeleteObjectARB, (GLhandleARB obj))                                                                  \
  X(void, DetachShaderARB, (GLhandleARB program, GLhandleARB shader))                                          \
  X(GLhandleARB, CreateShaderObjectARB, (GLenum shaderType))                                                   \
  X(void, ShaderSourceARB, (GLhandleARB shader, GLsizei count, const GLcharARB *const *string, const GLint *length)) \
  X(void, CompileShaderARB, (GLhandleARB shader))                                                              \
  X(GLhandleARB, CreateProgramARB, (void))                                                                     \
  X(void, AttachShaderARB, (GLhandleARB program, GLhandleARB shader))                                          \
  X(void, LinkProgramARB, (GLhandleARB program))                                                               \
  X(void, UseProgramARB, (GLhandleARB program))                                                                \
  X(void, ValidateProgramARB, (GLhandleARB program))                                                           \
  X(void, Uniform1fARB, (GLint location, GLfloat v0))                                                          \
  X(void, Uniform2fARB, (GLint location, GLfloat v0, GLfloat v1))                                              \
  X(void, Uniform3fARB, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                                  \
  X(void, Uniform4fARB, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))                      \
  X(void, Uniform1iARB, (GLint location, GLint v0))                                                            \
  X(void, Uniform2iARB, (GLint location, GLint v0, GLint v1))                                                  \
  X(void, Uniform3iARB, (GLint location, GLint v0, GLint v1, GLint v2))                                        \
  X(void, Uniform4iARB, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3))                              \
  X(void, Uniform1fvARB, (GLint location, GLsizei count, const GLfloat *value))                                \
  X(void, Uniform2fvARB, (GLint location, GLsizei count, const GLfloat *value))                                \
  X(void, Uniform3fvARB, (GLint location, GLsizei count, const GLfloat *value))                                \
  X(void, Uniform4fvARB, (GLint location, GLsizei count, const GLfloat *value))                                \
  X(void, Uniform1ivARB, (GLint location, GLsizei count, const GLint *value))                                  \
  X(void, Uniform2ivARB, (GLint location, GLsizei count, const GLint *value))                                  \
  X(void, Uniform3ivARB, (GLint location, GLsizei count, const GLint *value))                                  \
  X(void, Uniform4ivARB, (GLint location, GLsizei count, const GLint *value))                                  \
  X(void, UniformMatrix2fvARB, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value))     \
  X(void, UniformMatrix3fvARB, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value))     \
  X(void, UniformMatrix4fvARB, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *value))     \
  X(void, GetObjectParameterivARB, (GLhandleARB obj, GLenum pname, GLint * params))                            \
  X(void, GetInfoLogARB, (GLhandleARB obj, GLsizei maxLength, GLsizei * length, GLcharARB * infoLog))          \
  X(GLint, GetUniformLocationARB, (GLhandleARB program, const GLcharARB *name))                                \
  X(void, GetActiveUniformARB, (GLhandleARB program, GLuint index, GLsizei maxLength, GLsizei * length, GLint * size, GLenum * type, GLcharARB * name)) \
  X(void, GetUniformfvARB, (GLhandleARB program, GLint location, GLfloat * params))                            \
  X(void, GetUniformivARB, (GLhandleARB program, GLint location, GLint * params))                              \
  X(void, GetShaderSourceARB, (GLhandleARB obj, GLsizei maxLength, GLsizei * length, GLcharARB * source))      \
  X(void, VertexAttribPointerARB, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const GLvoid *pointer)) \
  X(void, EnableVertexAttribArrayARB, (GLuint index))                                                          \
  X(void, DisableVertexAttribArrayARB, (GLuint index))                                                         \
  X(void, BindAttribLocationARB, (GLhandleARB program, GLuint index, const GLcharARB *name))                    \
  X(void, GetActiveAttribARB, (GLhandleARB program, GLuint index, GLsizei maxLength, GLsizei * length, GLint * size, GLenum * type, GLcharARB * name)) \
  X(GLint, GetAttribLocationARB, (GLhandleARB program, const GLcharARB *name))                                 \
  X(void, VertexAttrib2fARB, (GLuint index, GLfloat x, GLfloat y))                                             \
  X(void, VertexAttrib2fvARB, (GLuint index, const GLfloat *v))                                                \
  X(void, VertexAttrib3fvARB, (GLuint index, const GLfloat *v))                                                \
  X(void, GetProgramivARB, (GLhandleARB program, GLenum pname, GLint * params))                                \
  X(void, DeleteProgramARB, (GLhandleARB program))                                                             \
  X(void, GetProgramInfoLogARB, (GLhandleARB program, GLsizei bufSize, GLsizei * length, GLcharARB * infoLog)) \
  /* vertex array objects */                                                                                   \
  X(void, BindVertexArray, (GLuint array))                                                                     \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint *arrays))                                               \
  X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                       \
  X(GLboolean, IsVertexArray, (GLuint array))                                                                  \
  /* ranged and base-vertex draws */                                                                           \
  X(void, DrawRangeElements, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid *indices)) \
  X(void, DrawRangeElementsBaseVertex, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid *indices, GLint basevertex)) \
  /* buffer mapping and storage */                                                                             \
  X(void *, MapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access))            \
  X(void, FlushMappedBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length))                         \
  X(GLboolean, UnmapBufferARB, (GLenum target))                                                                \
  X(void, BufferStorage, (GLenum target, GLsizeiptr size, const void *data, GLbitfield flags))                 \
  /* framebuffers */                                                                                           \
  X(GLboolean, IsRenderbuffer, (GLuint renderbuffer))                                                          \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                              \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers))                                       \
  X(void, GenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                               \
  X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))          \
  X(void, GetRenderbufferParameteriv, (GLenum target, GLenum pname, GLint * params))                           \
  X(GLboolean, IsFramebuffer, (GLuint framebuffer))                                                            \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                                \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint *framebuffers))                                         \
  X(void, GenFramebuffers, (GLsizei n, GLuint * framebuffers))                                                 \
  X(GLenum, CheckFramebufferStatus, (GLenum target))                                                           \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level)) \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer)) \
  X(void, GetFramebufferAttachmentParameteriv, (GLenum target, GLenum attachment, GLenum pname, GLint * params)) \
  X(void, BlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter)) \
  X(void, RenderbufferStorageMultisample, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height)) \
  /* debug output */                                                                                           \
  X(void, DebugMessageControlARB, (GLenum source, GLenum type, GLenum severity, GLsizei count, const GLuint *ids, GLboolean enabled)) \
  X(void, DebugMessageInsertARB, (GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length, const GLcharARB *buf)) \
  X(void, DebugMessageCallbackARB, (GLDEBUGPROCARB callback, const void *userParam))                           \
  X(GLuint, GetDebugMessageLogARB, (GLuint count, GLsizei bufsize, GLenum * sources, GLenum * types, GLuint * ids, GLenum * severities, GLsizei * lengths, GLcharARB * messageLog)) \
  /* looked up singly */                                                                                       \
  X(const GLubyte *, GetStringi, (GLenum name, GLuint index))                                                  \
  X(void, DepthRangef, (GLfloat zNear, GLfloat zFar))                                                          \
  /* never loaded by the probes: the features that use them are off on this renderer */                       \
  X(void, TexImage3D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, TexSubImage3D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type, const GLvoid *pixels)) \
  X(void, CompressedTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const GLvoid *data)) \
  X(void, CompressedTexImage3D, (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLsizei imageSize, const GLvoid *data)) \
  X(void, TexImage2DMultisample, (GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height, GLboolean fixedsamplelocations)) \
  /* fences, for the emulation's buffer rotation */                                                           \
  X(GLsync, FenceSync, (GLenum condition, GLbitfield flags))                                                   \
  X(GLenum, ClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout))                                 \
  X(void, DeleteSync, (GLsync sync))
// clang-format on

#define QORV_GL_DECLARE_POINTER(ret, name, params) extern ret(APIENTRY *pgl##name) params;
// For example, X(void, Clear, (GLbitfield mask)) becomes extern void (APIENTRY
// *pglClear)(GLbitfield mask);.
QORV_GL_FUNCS_110(QORV_GL_DECLARE_POINTER)
QORV_GL_FUNCS_EXT(QORV_GL_DECLARE_POINTER)
#undef QORV_GL_DECLARE_POINTER

// One entry of a loading table: the GL name looked up and the pointer it fills.
struct dllfunc_t {
  // The GL name to look up.
  const char *name;
  // Address of the pgl pointer to fill. Going through void ** lets one table type serve pointers
  // of every signature.
  void **func;
};

// Sets every pgl pointer to null: the state of a library just loaded.
void GL_ResetFunctionPointers();
