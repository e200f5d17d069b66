// Drawing what the emulated entry points collected: the vertex data of a batch goes to
// the GL by the strategy settled at start-up, the program of its flag set is selected
// and the batch is drawn. In 2D drawing a batch outlives glEnd: the next one is appended
// to it when it has the same primitive, program, blend and depth state, and the whole
// run is drawn in one call when anything else happens.
#include <string.h>

#include "glrender/gl2_shim/gl2_shim.h"

namespace {

gl2wrap_context_t &ctx = gl2wrap_context;

constexpr GLuint kColorBit = 1u << GL2_ATTR_COLOR;

// ---------------------------------------------------------------------------------
// Bindings and blend and depth state, issued only when the GL does not have them yet

void GL2_ApplyRaster(const gl2wrap_raster_t &want) {
  gl2wrap_raster_t &have = ctx.have;
  const bool known = ctx.have_known;
  if (!known || have.blend != want.blend) (want.blend ? ctx.real.Enable : ctx.real.Disable)(GL_BLEND);
  if (!known || have.blend_src != want.blend_src || have.blend_dst != want.blend_dst)
    ctx.real.BlendFunc(want.blend_src, want.blend_dst);
  if (!known || have.depth_test != want.depth_test)
    (want.depth_test ? ctx.real.Enable : ctx.real.Disable)(GL_DEPTH_TEST);
  if (!known || have.depth_mask != want.depth_mask) ctx.real.DepthMask(want.depth_mask ? GL_TRUE : GL_FALSE);
  if (!known || have.depth_func != want.depth_func) ctx.real.DepthFunc(want.depth_func);
  have = want;
  ctx.have_known = true;
}

bool GL2_SameRaster(const gl2wrap_raster_t &a, const gl2wrap_raster_t &b) {
  return a.blend == b.blend && a.blend_src == b.blend_src && a.blend_dst == b.blend_dst &&
         a.depth_test == b.depth_test && a.depth_mask == b.depth_mask && a.depth_func == b.depth_func;
}

// ---------------------------------------------------------------------------------
// Vertex data to the GL

// Sends one attribute of vertices begin .. begin + n to the GL, by strategy. A mapping the
// driver refuses leaves the attribute's old data, drawn once more, rather than a crash.
void GL2_UploadAttribute(int attr, GLint location, GLint begin, GLint n) {
  const int size = gl2wrap_attr_size[attr];
  const GLfloat *data = ctx.streams.attrbuf[attr] + begin * size;
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(n) * size * 4;
  const GLintptr offset = static_cast<GLintptr>(begin) * size * 4;
  GLuint *buffers = ctx.streams.attrbufobj[attr];
  const GLuint buffer = buffers != nullptr ? buffers[ctx.streams.attrbufcycle] : 0;

  switch (ctx.mode) {
    case GL2_MODE_BUF_STORAGE:
      // Written in place already; only a mapping that is not coherent needs the range flushed.
      if (!ctx.config.coherent && buffer != 0) {
        GL2_BindArrayBuffer(buffer);
        pglFlushMappedBufferRange(GL_ARRAY_BUFFER, offset, bytes);
      }
      return;
    case GL2_MODE_INCREMENTAL:
      if (buffer == 0) return;
      GL2_BindArrayBuffer(buffer);
      GL2_WriteMapped(offset, data, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
      return;
    case GL2_MODE_PLAIN:
      pglEnableVertexAttribArrayARB(location);
      pglVertexAttribPointerARB(location, size, GL_FLOAT, GL_FALSE, 0, data);
      return;
    case GL2_MODE_VAO:
      if (!ctx.config.supports_mapbuffer) pglEnableVertexAttribArrayARB(location);
      if (buffer == 0) return;
      GL2_BindArrayBuffer(buffer);
      if (ctx.config.supports_mapbuffer && bytes <= GL2_VAO_MAP_LIMIT) {
        GL2_WriteMapped(0, data, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
      } else {
        // A buffer holds only 8192 bytes until a longer batch reallocates it here.
        pglBufferDataARB(GL_ARRAY_BUFFER, bytes, data, GL_STREAM_DRAW);
        if (ctx.config.supports_mapbuffer) pglEnableVertexAttribArrayARB(location);
        pglVertexAttribPointerARB(location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
      }
      return;
  }
}

void GL2_DrawPrimitives(GLenum prim, GLint start, GLint n) {
  // Every primitive but too short a quad strip or quad list is one draw.
  if ((prim != GL_QUAD_STRIP || n >= 4) && (prim != GL_QUADS || n >= 4)) ++ctx.stats.draws;
  switch (prim) {
    case GL_QUADS: {
      if (n == 4) {
        ctx.real.DrawArrays(GL_TRIANGLE_FAN, start, 4);
        return;
      }
      const GLsizei count = n / 4 * 6;
      if (count == 0) return;
      const GLintptr offset = static_cast<GLintptr>(start / 4) * 12;
      const void *indices = reinterpret_cast<const void *>(offset);
      if (ctx.base_vertex) {
        const GLuint first = static_cast<GLuint>(start - start % 4);
        ctx.real.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, ctx.streams.triquads_ibo[0]);
        pglDrawRangeElementsBaseVertex(GL_TRIANGLES, first, first + n - 1, count, GL_UNSIGNED_SHORT, indices,
                                       start % 4);
      } else {
        ctx.real.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, ctx.streams.triquads_ibo[start % 4]);
        if (ctx.real.DrawRangeElements != nullptr)
          ctx.real.DrawRangeElements(GL_TRIANGLES, start, start + n - 1, count, GL_UNSIGNED_SHORT, indices);
        else
          ctx.real.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
      }
      ctx.real.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
      return;
    }
    case GL_QUAD_STRIP: {
      // ES has no quad strips; the same vertices in the same order make a triangle
      // strip covering the same quads. A trailing odd vertex belongs to no quad.
      const GLint even = n & ~1;
      if (even >= 4) ctx.real.DrawArrays(GL_TRIANGLE_STRIP, start, even);
      return;
    }
    case GL_POLYGON:
      ctx.real.DrawArrays(GL_TRIANGLE_FAN, start, n);
      return;
    default:
      ctx.real.DrawArrays(prim, start, n);
      return;
  }
}

// Draws vertices begin .. end of the streams as one batch of the given flag set.
void GL2_DrawRange(GLenum prim, GLuint flags, GLint begin, GLint end) {
  const GLint n = end - begin;
  if (ctx.mode == GL2_MODE_PLAIN) {
    for (GLuint i = 0; i < GL2_ATTR_MAX; ++i) pglDisableVertexAttribArrayARB(i);
  }

  gl2wrap_prog_t *prog = GL2_SetProg(flags);
  if (prog == nullptr) {
    gEngfuncs.Host_Error("%s: Could not find program for flags 0x%04x!\n", "GL2_FlushPrims", flags);
    return;
  }

  const bool incremental = ctx.mode == GL2_MODE_INCREMENTAL || ctx.mode == GL2_MODE_BUF_STORAGE;
  if (!incremental) {
    if (ctx.mode == GL2_MODE_VAO && prog->vao_begin != nullptr)
      GL2_BindVertexArray(prog->vao_begin[ctx.streams.attrbufcycle]);
    // Pointers into client memory are read as offsets while an array buffer is bound.
    if (ctx.mode == GL2_MODE_PLAIN) GL2_BindArrayBuffer(0);
  }
  for (int attr = 0; attr < GL2_ATTR_MAX; ++attr) {
    if (prog->attridx[attr] >= 0) GL2_UploadAttribute(attr, prog->attridx[attr], begin, n);
  }
  GLint start = 0;
  if (incremental) {
    if (prog->vao_begin != nullptr) GL2_BindVertexArray(prog->vao_begin[ctx.streams.attrbufcycle]);
    start = begin;
  } else {
    ctx.streams.attrbufcycle = (ctx.streams.attrbufcycle + 1) % ctx.config.cycle_buffers;
  }
  GL2_DrawPrimitives(prim, start, n);
}

// The renderer's own bindings again, so that what it last bound is what the GL has and
// no later call of its changes the emulation's vertex arrays.
void GL2_RestoreBindings() {
  if (ctx.config.vao_mandatory) GL2_BindVertexArray(0);
  GL2_BindArrayBuffer(ctx.state.vbo);
}

// Quads, triangles and lines can be appended to one another; strips, fans and polygons
// cannot.
bool GL2_Appendable(GLenum prim, GLint n) {
  switch (prim) {
    case GL_QUADS:
      return n % 4 == 0;
    case GL_TRIANGLES:
      return n % 3 == 0;
    case GL_LINES:
      return n % 2 == 0;
    default:
      return false;
  }
}

void GL2_FillColor(GLint begin, GLint end, const GLfloat *color) {
  GLfloat *out = ctx.streams.attrbuf[GL2_ATTR_COLOR];
  if (out == nullptr) return;
  for (GLint v = begin; v < end; ++v) memcpy(out + v * 4, color, 4 * sizeof(GLfloat));
}

// Appends the batch glEnd just closed to the pending one when nothing but the colour
// differs; batches of different uniform colours go on with the colour per vertex.
bool GL2_TryAppend(GLenum prim, GLuint flags, GLint begin, GLint end) {
  gl2wrap_batch_t &b = ctx.batch;
  if (!b.pending || b.prim != prim || b.end != begin || (b.flags | kColorBit) != (flags | kColorBit) ||
      !GL2_SameRaster(b.raster, ctx.want))
    return false;
  const bool same_uniform = (b.flags & kColorBit) == 0 && (flags & kColorBit) == 0 &&
                            memcmp(b.color, ctx.streams.color, sizeof(b.color)) == 0;
  if (!same_uniform) {
    if ((b.flags & kColorBit) == 0) GL2_FillColor(b.begin, b.end, b.color);
    if ((flags & kColorBit) == 0) GL2_FillColor(begin, end, ctx.streams.color);
    b.flags |= kColorBit;
  }
  b.end = end;
  return true;
}

void GL2_ResetBatch() {
  ctx.streams.prim = 0;
  ctx.streams.inside = false;
  ctx.streams.cur_flags = 0;
  ctx.streams.begin = ctx.streams.end;
}

}  // namespace

GLbitfield GL2_PersistentAccess(void) {
  return GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT |
         (ctx.config.coherent ? GL_MAP_COHERENT_BIT : GL_MAP_FLUSH_EXPLICIT_BIT);
}

void GL2_WriteMapped(GLintptr offset, const void *data, GLsizeiptr bytes, GLbitfield access) {
  if (ctx.config.async) access |= GL_MAP_UNSYNCHRONIZED_BIT;
  if (ctx.config.force_flush) access |= GL_MAP_FLUSH_EXPLICIT_BIT;
  void *mapping = pglMapBufferRange(GL_ARRAY_BUFFER, offset, bytes, access);
  if (mapping == nullptr) return;
  memcpy(mapping, data, bytes);
  if (ctx.config.force_flush) pglFlushMappedBufferRange(GL_ARRAY_BUFFER, 0, bytes);
  pglUnmapBufferARB(GL_ARRAY_BUFFER);
}

void GL2_BindArrayBuffer(GLuint buffer) {
  if (ctx.bound_buffer == buffer) return;
  ctx.real.BindBufferARB(GL_ARRAY_BUFFER, buffer);
  ctx.bound_buffer = buffer;
}

void GL2_BindVertexArray(GLuint array) {
  if (ctx.bound_vao == array || ctx.real.BindVertexArray == nullptr) return;
  ctx.real.BindVertexArray(array);
  ctx.bound_vao = array;
}

void GL2_StateChanged(void) {
  if (ctx.run.open) ctx.run.broken = true;
  GL2_FlushBatch();
}

void GL2_BeginRun(GLenum prim, GLuint flags) {
  gl2wrap_run_t &run = ctx.run;
  flags &= ~kColorBit;
  if (run.open && (run.broken || run.prim != prim || run.flags != flags || !GL2_SameRaster(run.raster, ctx.want)))
    ++ctx.stats.state_changes;
  run = gl2wrap_run_t{true, false, prim, flags, ctx.want};
}

void GL2_FlushBatch(void) {
  gl2wrap_batch_t &b = ctx.batch;
  if (!b.pending) return;
  b.pending = false;
  if (!ctx.initialized) return;
  GL2_Busy busy;
  // The uniform colour is the batch's own, whatever was set since.
  const bool own_color = (b.flags & kColorBit) == 0 && memcmp(b.color, ctx.streams.color, sizeof(b.color)) != 0;
  GLfloat current[4];
  if (own_color) {
    memcpy(current, ctx.streams.color, sizeof(current));
    memcpy(ctx.streams.color, b.color, sizeof(current));
    ctx.streams.uchanged = true;
  }
  GL2_ApplyRaster(b.raster);
  GL2_DrawRange(b.prim, b.flags, b.begin, b.end);
  if (own_color) {
    memcpy(ctx.streams.color, current, sizeof(current));
    ctx.streams.uchanged = true;
  }
  GL2_RestoreBindings();
}

namespace {

// Draws what waits and applies the blend and depth state asked for, with no change of
// state implied: the batch waiting is complete, or what comes next tells for itself.
void GL2_DrawWaiting() {
  if (ctx.busy != 0 || !ctx.initialized) return;
  GL2_FlushBatch();
  GL2_ApplyRaster(ctx.want);
}

}  // namespace

void GL2_Sync(void) {
  if (ctx.busy != 0 || !ctx.initialized) return;
  GL2_StateChanged();
  GL2_ApplyRaster(ctx.want);
}

void GL2_SetBatching(bool on) {
  if (!ctx.initialized) return;
  if (!on) {
    GL2_DrawWaiting();
    ctx.batching = false;
    // The longest stretch so far, not the last: a frame's stretches differ (the part before
    // the scene, the HUD, a longer HUD when a chat line comes), and a restart inside the
    // longest one would split its batch.
    if (ctx.span_vertices > ctx.last_span_vertices) ctx.last_span_vertices = ctx.span_vertices;
    return;
  }
  // Nothing waits as 2D drawing begins: when a stretch as long as the longest would carry
  // the streams past their restart point, they start over here, not under a waiting batch.
  if (!ctx.streams.inside && ctx.streams.end > GL2_RESTART_VERT - ctx.last_span_vertices) GL2_RestartStreams();
  ctx.span_vertices = 0;
  ctx.run = gl2wrap_run_t{};
  ctx.batching = ctx.batch_2d;
}

void GL2_FlushPrims(void) {
  const GLint n = ctx.streams.end - ctx.streams.begin;
  if (!ctx.initialized || !ctx.streams.inside || n == 0) {
    GL2_ResetBatch();
    return;
  }
  const GLenum prim = ctx.streams.prim;
  const GLuint flags = GL2_AddFeatureFlags(ctx.streams.cur_flags);
  const GLint begin = ctx.streams.begin, end = ctx.streams.end;
  GL2_ResetBatch();
  ctx.span_vertices += n;

  if (ctx.batching && GL2_Appendable(prim, n)) {
    if (GL2_TryAppend(prim, flags, begin, end)) return;
    GL2_FlushBatch();
    GL2_BeginRun(prim, flags);
    ctx.batch = gl2wrap_batch_t{true, prim, flags, begin, end, {}, ctx.want};
    memcpy(ctx.batch.color, ctx.streams.color, sizeof(ctx.batch.color));
    return;
  }

  GL2_DrawWaiting();
  GL2_BeginRun(prim, flags);
  GL2_Busy busy;
  GL2_DrawRange(prim, flags, begin, end);
  GL2_RestoreBindings();
}
