// The emulated entry points: vertices stream into per-attribute buffers, the
// fixed-function state that matters is mirrored here, and glEnd or a client-array draw
// hands the batch to the drawing code (gl2_draw.cpp). Every other entry point is wrapped
// so that what waits to be drawn reaches the GL before anything else does.
#include "glrender/gl2_shim/gl2_shim.h"

#include <string.h>

#include <type_traits>

const int gl2wrap_attr_size[GL2_ATTR_MAX] = {3, 4, 2, 2};
const char *const gl2wrap_attr_name[GL2_ATTR_MAX] = {"inPosition", "inColor", "inTexCoord0", "inTexCoord1"};

gl2wrap_context_t gl2wrap_context;

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

constexpr GLuint kBit(int bit) { return 1u << bit; }

// ---------------------------------------------------------------------------------
// Batches

void GL2_OrphanBuffers() {
  // The rotation moves on so that the GL never waits on a buffer still being drawn from.
  ctx.streams.attrbufcycle = (ctx.streams.attrbufcycle + 1) % ctx.config.cycle_buffers;
  for (int i = 0; i < GL2_ATTR_MAX; ++i) {
    if (ctx.streams.attrbufobj[i] == nullptr) continue;
    const GLsizeiptr size = gl2wrap_attr_size[i] * 4 * GL2_MAX_VERTS;
    GL2_BindArrayBuffer(ctx.streams.attrbufobj[i][ctx.streams.attrbufcycle]);
    if (ctx.config.buf_storage) {
      pglUnmapBufferARB(GL_ARRAY_BUFFER);
      void *mapping = pglMapBufferRange(GL_ARRAY_BUFFER, 0, size, GL2_PersistentAccess());
      ctx.streams.mappings[i][ctx.streams.attrbufcycle] = static_cast<GLfloat *>(mapping);
      ctx.streams.attrbuf[i] = static_cast<GLfloat *>(mapping);
    } else {
      pglMapBufferRange(GL_ARRAY_BUFFER, 0, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
      pglUnmapBufferARB(GL_ARRAY_BUFFER);
    }
  }
  GL2_BindArrayBuffer(ctx.state.vbo);
}

}  // namespace

void GL2_RestartStreams(void) {
  ctx.streams.begin = ctx.streams.end = 0;
  GL2_Busy busy;
  if (ctx.config.incremental) GL2_OrphanBuffers();
}

namespace {

void APIENTRY GL2_Begin(GLenum prim) {
  if (ctx.streams.begin > GL2_RESTART_VERT) {
    // What waits to be drawn lives in the range about to be reused.
    GL2_FlushBatch();
    GL2_RestartStreams();
  }
  ctx.streams.begin = ctx.streams.end;
  ctx.streams.cur_flags |= kBit(GL2_ATTR_POS);
  ctx.streams.prim = prim;
  ctx.streams.inside = true;
}

void APIENTRY GL2_End(void) { GL2_FlushPrims(); }

// An attribute that appears in the middle of a batch: the vertices already written get
// the value that was current when they were emitted, as fixed-function GL gives them.
void GL2_BackfillAttribute(int attr, const GLfloat *value) {
  if (!ctx.streams.inside || ctx.streams.attrbuf[attr] == nullptr) return;
  const int size = gl2wrap_attr_size[attr];
  GLfloat *out = ctx.streams.attrbuf[attr] + ctx.streams.begin * size;
  for (GLint v = ctx.streams.begin; v < ctx.streams.end; ++v, out += size) memcpy(out, value, size * sizeof(GLfloat));
}

void GL2_SetColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  if (ctx.streams.inside && (ctx.streams.cur_flags & kBit(GL2_ATTR_COLOR)) == 0) {
    GL2_BackfillAttribute(GL2_ATTR_COLOR, ctx.streams.color);
    ctx.streams.cur_flags |= kBit(GL2_ATTR_COLOR);
  }
  ctx.streams.color[0] = r;
  ctx.streams.color[1] = g;
  ctx.streams.color[2] = b;
  ctx.streams.color[3] = a;
  ctx.streams.uchanged = true;
}

void GL2_SetTexCoord(int set, GLfloat s, GLfloat t) {
  const int attr = GL2_ATTR_TEXCOORD0 + set;
  if ((ctx.streams.cur_flags & kBit(attr)) == 0) {
    GL2_BackfillAttribute(attr, ctx.streams.texcoord[set]);
    ctx.streams.cur_flags |= kBit(attr);
  }
  ctx.streams.texcoord[set][0] = s;
  ctx.streams.texcoord[set][1] = t;
}

void GL2_Vertex(GLfloat x, GLfloat y, GLfloat z) {
  // A vertex outside glBegin/glEnd has nowhere to go.
  if (!ctx.streams.inside || ctx.streams.attrbuf[GL2_ATTR_POS] == nullptr) return;

  const GLint at = ctx.streams.end;
  GLfloat *pos = ctx.streams.attrbuf[GL2_ATTR_POS] + at * 3;
  pos[0] = x;
  pos[1] = y;
  pos[2] = z;
  if ((ctx.streams.cur_flags & kBit(GL2_ATTR_COLOR)) != 0 && ctx.streams.attrbuf[GL2_ATTR_COLOR] != nullptr)
    memcpy(ctx.streams.attrbuf[GL2_ATTR_COLOR] + at * 4, ctx.streams.color, 4 * sizeof(GLfloat));
  for (int set = 0; set < 2; ++set) {
    const int attr = GL2_ATTR_TEXCOORD0 + set;
    if ((ctx.streams.cur_flags & kBit(attr)) != 0 && ctx.streams.attrbuf[attr] != nullptr)
      memcpy(ctx.streams.attrbuf[attr] + at * 2, ctx.streams.texcoord[set], 2 * sizeof(GLfloat));
  }
  ctx.streams.end = at + 1;

  const GLint n = ctx.streams.end - ctx.streams.begin;
  const GLenum prim = ctx.streams.prim;
  if (prim == GL_QUADS) {
    if (n % 4 == 0 && ctx.streams.end > GL2_QUADS_FLUSH_VERT) {
      GL2_FlushPrims();
      GL2_Begin(GL_QUADS);
    }
  } else if (n > GL2_MAX_BATCH_VERTS - 1) {
    gEngfuncs.Con_DPrintf("^1Error: ^7GL2_Vertex3f: Vertex buffer overflow!\n");
    GL2_FlushPrims();
    GL2_Begin(prim);
  }
}

void APIENTRY GL2_Vertex3f(GLfloat x, GLfloat y, GLfloat z) { GL2_Vertex(x, y, z); }
void APIENTRY GL2_Vertex3fv(const GLfloat *v) { GL2_Vertex(v[0], v[1], v[2]); }
void APIENTRY GL2_Vertex2f(GLfloat x, GLfloat y) { GL2_Vertex(x, y, 0.0f); }

void APIENTRY GL2_Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { GL2_SetColor(r, g, b, a); }
void APIENTRY GL2_Color3f(GLfloat r, GLfloat g, GLfloat b) { GL2_SetColor(r, g, b, 1.0f); }
void APIENTRY GL2_Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
  GL2_SetColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
void APIENTRY GL2_Color4ubv(const GLubyte *v) { GL2_Color4ub(v[0], v[1], v[2], v[3]); }

void APIENTRY GL2_TexCoord2f(GLfloat s, GLfloat t) { GL2_SetTexCoord(0, s, t); }
void APIENTRY GL2_MultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
  GL2_SetTexCoord(unit == GL_TEXTURE0 ? 0 : 1, s, t);
}

// ---------------------------------------------------------------------------------
// Fixed-function state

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

// ---------------------------------------------------------------------------------
// Matrices (column-major, as GL keeps them)

void GL2_MatricesChanged() { ctx.matrix.update = ~0ull; }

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

void GL2_SetIdentity(GLfloat *m) {
  memset(m, 0, 16 * sizeof(GLfloat));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// A batch waiting to be drawn was made under the matrices as they were.
void GL2_MatrixWillChange() {
  if (ctx.matrix.current != ctx.matrix.dummy) GL2_StateChanged();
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

// ---------------------------------------------------------------------------------
// Textures

void APIENTRY GL2_TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const GLvoid *pixels) {
  GL2_Sync();
  const bool opaque_internal = internalformat == GL_RGB || internalformat == GL_LUMINANCE ||
                               internalformat == GL_LUMINANCE4 || internalformat == GL_LUMINANCE8 ||
                               internalformat == GL_RGB5 || internalformat == GL_RGB8;
  if (pixels != nullptr && format == GL_RGBA && type == GL_UNSIGNED_BYTE && opaque_internal && width > 0 &&
      height > 0) {
    // RGBA pixels meant to be stored without alpha: stored opaque.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    byte *copy = static_cast<byte *>(Mem_Malloc(r_temppool, bytes));
    if (copy != nullptr) {
      memcpy(copy, pixels, bytes);
      for (size_t i = 3; i < bytes; i += 4) copy[i] = 255;
      ctx.real.TexImage2D(target, level, GL_RGBA, width, height, border, GL_RGBA, type, copy);
      Mem_Free(copy);
      return;
    }
  }
  // ES wants the internal format to be the unsized form that matches the data: RGB data
  // stays RGB (RGBA storage would fail the upload), sized and legacy formats that ES
  // lacks become the data's own format.
  if (type == GL_UNSIGNED_BYTE) {
    switch (format) {
      case GL_RGBA:
      case GL_RGB:
      case GL_LUMINANCE:
      case GL_LUMINANCE_ALPHA:
      case GL_ALPHA:
        internalformat = static_cast<GLint>(format);
        break;
      default:
        break;
    }
  }
  ctx.real.TexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

void APIENTRY GL2_TexParameteri(GLenum target, GLenum pname, GLint param) {
  GL2_Sync();
  if (pname == GL_TEXTURE_BORDER_COLOR) return;
  if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param == GL_CLAMP) param = GL_CLAMP_TO_EDGE;
  ctx.real.TexParameteri(target, pname, param);
}

// ---------------------------------------------------------------------------------
// Client arrays

void APIENTRY GL2_BindBuffer(GLenum target, GLuint buffer) {
  if (target != GL_ARRAY_BUFFER) {
    GL2_Sync();
    ctx.real.BindBufferARB(target, buffer);
    return;
  }
  ctx.state.vbo = buffer;
  GL2_BindArrayBuffer(buffer);
}

void APIENTRY GL2_BindVertexArrayEntry(GLuint array) { GL2_BindVertexArray(array); }

void APIENTRY GL2_ClientActiveTexture(GLenum unit) { ctx.state.tmu = static_cast<int>(unit - GL_TEXTURE0); }

int GL2_ClientArrayAttribute(GLenum array) {
  switch (array) {
    case GL_COLOR_ARRAY:
      return GL2_ATTR_COLOR;
    case GL_TEXTURE_COORD_ARRAY:
      Assert(ctx.state.tmu < 2);
      return ctx.state.tmu >= 1 ? GL2_ATTR_TEXCOORD1 : GL2_ATTR_TEXCOORD0;
    default:
      return GL2_ATTR_POS;
  }
}

void APIENTRY GL2_EnableClientState(GLenum array) { ctx.arrays.flags |= kBit(GL2_ClientArrayAttribute(array)); }
void APIENTRY GL2_DisableClientState(GLenum array) { ctx.arrays.flags &= ~kBit(GL2_ClientArrayAttribute(array)); }

void GL2_SetPointer(int attr, GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  gl2wrap_array_t &a = ctx.arrays.ptr[attr];
  a.userptr = pointer;
  a.size = size;
  a.type = type;
  a.stride = stride;
  a.vbo = ctx.state.vbo;
}

void APIENTRY GL2_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(GL2_ATTR_POS, size, type, stride, pointer);
}
void APIENTRY GL2_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(GL2_ATTR_COLOR, size, type, stride, pointer);
}
void APIENTRY GL2_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(ctx.state.tmu >= 1 ? GL2_ATTR_TEXCOORD1 : GL2_ATTR_TEXCOORD0, size, type, stride, pointer);
}

}  // namespace

GLuint GL2_AddFeatureFlags(GLuint flags) {
  if (ctx.state.alpha_test) flags |= kBit(GL2_FLAG_ALPHA_TEST);
  if (ctx.state.fog && ctx.state.fog_mode != GL_LINEAR) flags |= kBit(GL2_FLAG_FOG);
  return flags;
}

namespace {

// Copies client memory of one attribute into a fallback buffer of its own (rotating).
void GL2_UploadToFallback(int attr, GLint location, const byte *data, GLsizeiptr bytes) {
  gl2wrap_array_t &a = ctx.arrays.ptr[attr];
  if (a.vbo_fb == nullptr) {
    a.vbo_fb = static_cast<GLuint *>(Mem_Calloc(r_temppool, ctx.config.cycle_buffers * sizeof(GLuint)));
    if (a.vbo_fb == nullptr) return;
    pglGenBuffersARB(static_cast<GLsizei>(ctx.config.cycle_buffers), a.vbo_fb);
  }
  a.vbo_cycle = (a.vbo_cycle + 1) % ctx.config.cycle_buffers;
  GL2_BindArrayBuffer(a.vbo_fb[a.vbo_cycle]);
  pglBufferDataARB(GL_ARRAY_BUFFER, bytes, data, GL_STREAM_DRAW);
  pglVertexAttribPointerARB(location, a.size, a.type, attr == GL2_ATTR_COLOR ? GL_TRUE : GL_FALSE, a.stride, nullptr);
}

// The vertex range of a glDrawElements call, which does not give it. Not 0: that is the
// range of a one-vertex glDrawArrays.
constexpr GLuint kNoRange = ~0u;

void GL2_SetupArrays(GLuint start, GLuint end) {
  GLuint flags = ctx.arrays.flags;
  if (flags == 0) return;
  flags = GL2_AddFeatureFlags(flags);
  gl2wrap_prog_t *prog = GL2_SetProg(flags);
  if (prog == nullptr) return;

  if (ctx.config.vao_mandatory) {
    if (ctx.arrays.vao_dynamic == 0) pglGenVertexArrays(1, &ctx.arrays.vao_dynamic);
    GL2_BindVertexArray(ctx.arrays.vao_dynamic);
  }

  for (int attr = 0; attr < GL2_ATTR_MAX; ++attr) {
    const GLint location = prog->attridx[attr];
    if (location < 0) continue;
    if ((flags & kBit(attr)) == 0) {
      pglDisableVertexAttribArrayARB(location);
      continue;
    }
    pglEnableVertexAttribArrayARB(location);
    gl2wrap_array_t &a = ctx.arrays.ptr[attr];
    const GLboolean normalized = attr == GL2_ATTR_COLOR ? GL_TRUE : GL_FALSE;
    if (!ctx.config.vao_mandatory || a.vbo != 0) {
      GL2_BindArrayBuffer(a.vbo);
      pglVertexAttribPointerARB(location, a.size, a.type, normalized, a.stride, a.userptr);
      continue;
    }

    // Client memory under vertex array objects: it has to go into a buffer first.
    const GLuint element = a.stride != 0 ? static_cast<GLuint>(a.stride)
                                         : static_cast<GLuint>(a.size) * (a.type == GL_UNSIGNED_BYTE ? 1 : 4);
    if (end == kNoRange) {
      pglDisableVertexAttribArrayARB(location);
      gEngfuncs.Con_Printf("^1Error: ^7NON-vbo array for DrawElements call, SKIPPING!\n");
      continue;
    }
    GLuint first = start;
    if (ctx.arrays.stream_counter < start * element) first = 0;
    GLsizeiptr bytes = static_cast<GLsizeiptr>(end - first + 1) * element;
    const byte *data = static_cast<const byte *>(a.userptr) + static_cast<size_t>(first) * element;

    const bool stream = (ctx.config.buf_storage || ctx.config.incremental) && bytes <= GL2_STREAM_MAX_UPLOAD &&
                        ctx.arrays.stream_buffer != 0;
    if (!stream) {
      GL2_UploadToFallback(attr, location, static_cast<const byte *>(a.userptr),
                           static_cast<GLsizeiptr>(end + 1) * element);
      continue;
    }

    GL2_BindArrayBuffer(ctx.arrays.stream_buffer);
    if (ctx.arrays.stream_counter + bytes > GL2_STREAM_BUFFER_SIZE) {
      ctx.arrays.stream_counter = 0;
      first = 0;
      bytes = static_cast<GLsizeiptr>(end + 1) * element;
      data = static_cast<const byte *>(a.userptr);
      if (ctx.config.buf_storage) {
        pglUnmapBufferARB(GL_ARRAY_BUFFER);
        ctx.arrays.stream_pointer =
            pglMapBufferRange(GL_ARRAY_BUFFER, 0, GL2_STREAM_BUFFER_SIZE, GL2_PersistentAccess());
      }
    }
    const GLuint offset = ctx.arrays.stream_counter;
    if (ctx.config.buf_storage && ctx.arrays.stream_pointer != nullptr) {
      memcpy(static_cast<byte *>(ctx.arrays.stream_pointer) + offset, data, bytes);
      if (!ctx.config.coherent) pglFlushMappedBufferRange(GL_ARRAY_BUFFER, offset, bytes);
    } else {
      GL2_WriteMapped(offset, data, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    }
    const intptr_t pointer = static_cast<intptr_t>(offset) - static_cast<intptr_t>(first) * element;
    pglVertexAttribPointerARB(location, a.size, a.type, normalized, a.stride, reinterpret_cast<const void *>(pointer));
    ctx.arrays.stream_counter += static_cast<GLuint>(bytes);
  }
  GL2_BindArrayBuffer(ctx.state.vbo);
}

// A client-array draw reads vertices of the renderer's own: a run apart from whatever is
// drawn before and after it.
void GL2_ClientArrayDraw(GLenum mode) {
  GL2_BeginRun(mode, ~0u);
  ctx.run.broken = true;
  ++ctx.stats.draws;
}

void APIENTRY GL2_DrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (count <= 0) return;
  GL2_Sync();
  GL2_Busy busy;
  GL2_SetupArrays(0, static_cast<GLuint>(first + count - 1));
  GL2_ClientArrayDraw(mode);
  ctx.real.DrawArrays(mode, first, count);
}

void APIENTRY GL2_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices) {
  GL2_Sync();
  GL2_Busy busy;
  GL2_SetupArrays(0, kNoRange);
  GL2_ClientArrayDraw(mode);
  ctx.real.DrawElements(mode, count, type, indices);
}

void APIENTRY GL2_DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                    const GLvoid *indices) {
  GL2_Sync();
  GL2_Busy busy;
  GL2_SetupArrays(start, end);
  GL2_ClientArrayDraw(mode);
  if (ctx.real.DrawRangeElements != nullptr)
    ctx.real.DrawRangeElements(mode, start, end, count, type, indices);
  else
    ctx.real.DrawElements(mode, count, type, indices);
}

// Entry points with no meaning on this pipeline.
void APIENTRY GL2_Normal3fv(const GLfloat *) {}
void APIENTRY GL2_Hint(GLenum, GLenum) {}
void APIENTRY GL2_Scalef(GLfloat, GLfloat, GLfloat) {}
void APIENTRY GL2_Translatef(GLfloat, GLfloat, GLfloat) {}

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

// ---------------------------------------------------------------------------------
// Installation. Each replaced pointer remembers what it held, so that shut-down can put
// the context's own entry points back.

struct Replacement {
  void **pointer;
  void *emulation;
  void *saved;
};

#define GL2_REPLACE(name, function) {reinterpret_cast<void **>(&pgl##name), reinterpret_cast<void *>(function), nullptr}

Replacement g_replacements[] = {
    GL2_REPLACE(Begin, GL2_Begin),
    GL2_REPLACE(End, GL2_End),
    GL2_REPLACE(Vertex3f, GL2_Vertex3f),
    GL2_REPLACE(Vertex3fv, GL2_Vertex3fv),
    GL2_REPLACE(Vertex2f, GL2_Vertex2f),
    GL2_REPLACE(Color4f, GL2_Color4f),
    GL2_REPLACE(Color3f, GL2_Color3f),
    GL2_REPLACE(Color4ub, GL2_Color4ub),
    GL2_REPLACE(Color4ubv, GL2_Color4ubv),
    GL2_REPLACE(TexCoord2f, GL2_TexCoord2f),
    GL2_REPLACE(MultiTexCoord2f, GL2_MultiTexCoord2f),
    GL2_REPLACE(AlphaFunc, GL2_AlphaFunc),
    GL2_REPLACE(Fogf, GL2_Fogf),
    GL2_REPLACE(Fogfv, GL2_Fogfv),
    GL2_REPLACE(Fogi, GL2_Fogi),
    GL2_REPLACE(Enable, GL2_Enable),
    GL2_REPLACE(Disable, GL2_Disable),
    GL2_REPLACE(IsEnabled, GL2_IsEnabled),
    GL2_REPLACE(MatrixMode, GL2_MatrixMode),
    GL2_REPLACE(LoadIdentity, GL2_LoadIdentity),
    GL2_REPLACE(LoadMatrixf, GL2_LoadMatrixf),
    GL2_REPLACE(Ortho, GL2_Ortho),
    GL2_REPLACE(GetFloatv, GL2_GetFloatv),
    GL2_REPLACE(DepthRange, GL2_DepthRange),
    GL2_REPLACE(BindBufferARB, GL2_BindBuffer),
    GL2_REPLACE(ClientActiveTextureARB, GL2_ClientActiveTexture),
    GL2_REPLACE(EnableClientState, GL2_EnableClientState),
    GL2_REPLACE(DisableClientState, GL2_DisableClientState),
    GL2_REPLACE(VertexPointer, GL2_VertexPointer),
    GL2_REPLACE(ColorPointer, GL2_ColorPointer),
    GL2_REPLACE(TexCoordPointer, GL2_TexCoordPointer),
    GL2_REPLACE(DrawArrays, GL2_DrawArrays),
    GL2_REPLACE(DrawElements, GL2_DrawElements),
    GL2_REPLACE(DrawRangeElements, GL2_DrawRangeElements),
    GL2_REPLACE(Normal3fv, GL2_Normal3fv),
    GL2_REPLACE(Hint, GL2_Hint),
    GL2_REPLACE(Scalef, GL2_Scalef),
    GL2_REPLACE(Translatef, GL2_Translatef),
    GL2_REPLACE(TexEnvi, GL2_TexEnvi),
    GL2_REPLACE(TexEnvf, GL2_TexEnvf),
    GL2_REPLACE(ShadeModel, GL2_ShadeModel),
    GL2_REPLACE(PolygonMode, GL2_PolygonMode),
    GL2_REPLACE(PointSize, GL2_PointSize),
    GL2_REPLACE(DrawBuffer, GL2_DrawBuffer),
    GL2_REPLACE(BlendFunc, GL2_BlendFunc),
    GL2_REPLACE(DepthMask, GL2_DepthMask),
    GL2_REPLACE(DepthFunc, GL2_DepthFunc),
    // Only where the context has it.
    GL2_REPLACE(BindVertexArray, GL2_BindVertexArrayEntry),
    GL2_REPLACE(ActiveTextureARB, GL2_ActiveTexture),
    // Only on contexts that are not desktop GL, which is every context here.
    GL2_REPLACE(TexImage2D, GL2_TexImage2D),
    GL2_REPLACE(TexParameteri, GL2_TexParameteri),
};

#undef GL2_REPLACE

constexpr size_t kReplacementCount = sizeof(g_replacements) / sizeof(g_replacements[0]);
constexpr size_t kDesktopOnlyReplacements = 2;  // the last two entries above

bool GL2_IsReplaced(void **pointer) {
  for (const Replacement &r : g_replacements) {
    if (r.pointer == pointer) return true;
  }
  return false;
}

// Every entry point the emulation does not replace is wrapped: the call first brings the
// GL up to date (GL2_Sync), so that a batch still waiting is drawn before a texture is
// bound, a target switched, pixels read, or any other state changed.
template <typename Fn, Fn *Slot>
struct GL2_SyncFirst;

template <typename R, typename... Args, R(APIENTRY **Slot)(Args...)>
struct GL2_SyncFirst<R(APIENTRY *)(Args...), Slot> {
  static inline R(APIENTRY *real)(Args...) = nullptr;
  static R APIENTRY Call(Args... args) {
    GL2_Sync();
    return real(args...);
  }
};

struct Wrapped {
  void **pointer;
  void *wrapper;
  void **real;
};

#define GL2_WRAP(ret, name, params)                                                 \
  {reinterpret_cast<void **>(&pgl##name),                                           \
   reinterpret_cast<void *>(&GL2_SyncFirst<decltype(pgl##name), &pgl##name>::Call), \
   reinterpret_cast<void **>(&GL2_SyncFirst<decltype(pgl##name), &pgl##name>::real)},

Wrapped g_wrapped[] = {QORV_GL_FUNCS_110(GL2_WRAP) QORV_GL_FUNCS_EXT(GL2_WRAP)};

#undef GL2_WRAP

// The entry point a replaced pointer held before: the real one the emulation calls.
template <typename T>
T GL2_Saved(T pointer_value_now, void *emulation) {
  for (const Replacement &r : g_replacements) {
    if (r.emulation == emulation) return reinterpret_cast<T>(r.saved);
  }
  return pointer_value_now;
}

}  // namespace

void GL2_ResetMatrices(void) {
  GL2_SetIdentity(ctx.matrix.mv);
  GL2_SetIdentity(ctx.matrix.pr);
  GL2_SetIdentity(ctx.matrix.dummy);
  GL2_SetIdentity(ctx.matrix.mvp);
  ctx.matrix.mode = GL_MODELVIEW;
  ctx.matrix.current = ctx.matrix.mv;
  ctx.matrix.update = ~0ull;
}

void GL2_InstallEntryPoints(void) {
  const size_t count =
      glConfig.context == CONTEXT_TYPE_GL ? kReplacementCount - kDesktopOnlyReplacements : kReplacementCount;
  for (size_t i = 0; i < count; ++i) {
    Replacement &r = g_replacements[i];
    // A context without vertex arrays keeps the pointer null, as the renderer tests it.
    if ((r.pointer == reinterpret_cast<void **>(&pglBindVertexArray) ||
         r.pointer == reinterpret_cast<void **>(&pglActiveTextureARB)) &&
        *r.pointer == nullptr)
      continue;
    // Never take the emulation for the real entry point, which would make it call itself.
    r.saved = *r.pointer == r.emulation ? nullptr : *r.pointer;
    *r.pointer = r.emulation;
  }
  for (Wrapped &w : g_wrapped) {
    if (*w.pointer == nullptr || *w.pointer == w.wrapper || GL2_IsReplaced(w.pointer)) continue;
    *w.real = *w.pointer;
    *w.pointer = w.wrapper;
  }
  ctx.real.Enable = GL2_Saved(pglEnable, reinterpret_cast<void *>(GL2_Enable));
  ctx.real.Disable = GL2_Saved(pglDisable, reinterpret_cast<void *>(GL2_Disable));
  ctx.real.IsEnabled = GL2_Saved(pglIsEnabled, reinterpret_cast<void *>(GL2_IsEnabled));
  ctx.real.GetFloatv = GL2_Saved(pglGetFloatv, reinterpret_cast<void *>(GL2_GetFloatv));
  ctx.real.TexImage2D = GL2_Saved(pglTexImage2D, reinterpret_cast<void *>(GL2_TexImage2D));
  ctx.real.TexParameteri = GL2_Saved(pglTexParameteri, reinterpret_cast<void *>(GL2_TexParameteri));
  ctx.real.BindBufferARB = GL2_Saved(pglBindBufferARB, reinterpret_cast<void *>(GL2_BindBuffer));
  ctx.real.DrawArrays = GL2_Saved(pglDrawArrays, reinterpret_cast<void *>(GL2_DrawArrays));
  ctx.real.DrawElements = GL2_Saved(pglDrawElements, reinterpret_cast<void *>(GL2_DrawElements));
  ctx.real.DrawRangeElements = GL2_Saved(pglDrawRangeElements, reinterpret_cast<void *>(GL2_DrawRangeElements));
  ctx.real.BlendFunc = GL2_Saved(pglBlendFunc, reinterpret_cast<void *>(GL2_BlendFunc));
  ctx.real.DepthMask = GL2_Saved(pglDepthMask, reinterpret_cast<void *>(GL2_DepthMask));
  ctx.real.DepthFunc = GL2_Saved(pglDepthFunc, reinterpret_cast<void *>(GL2_DepthFunc));
  ctx.real.BindVertexArray = GL2_Saved(pglBindVertexArray, reinterpret_cast<void *>(GL2_BindVertexArrayEntry));
  ctx.real.ActiveTextureARB = GL2_Saved(pglActiveTextureARB, reinterpret_cast<void *>(GL2_ActiveTexture));
}

void GL2_RestoreEntryPoints(void) {
  for (Replacement &r : g_replacements) {
    // A pointer that GL_InitExtensions has loaded again since belongs to the new context.
    if (*r.pointer == r.emulation) *r.pointer = r.saved;
    r.saved = nullptr;
  }
  for (Wrapped &w : g_wrapped) {
    if (*w.pointer == w.wrapper) *w.pointer = *w.real;
    *w.real = nullptr;
  }
  ctx.real = gl2wrap_real_t{};
}
