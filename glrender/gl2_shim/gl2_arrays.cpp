// Client arrays: the pointers and enabled arrays the renderer sets, and the draws that
// read them, each bound to the program of its flag set (client memory copied into
// buffers where vertex array objects demand it).
#include "glrender/gl2_shim/gl2_entries.h"

#include <string.h>

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

// Maps a client-state enum to an attribute slot. Texture coordinates go to the unit last chosen by
// GL2_ClientActiveTexture. Every other enum, GL_VERTEX_ARRAY included, maps to the position slot.
int GL2_ClientArrayAttribute(GLenum array) {
  switch (array) {
    case GL_COLOR_ARRAY:
      return GL2_ATTR_COLOR;
    case GL_TEXTURE_COORD_ARRAY:
      // Only two texture coordinate slots exist, so the unit must be 0 or 1.
      Assert(ctx.state.tmu < 2);
      return ctx.state.tmu >= 1 ? GL2_ATTR_TEXCOORD1 : GL2_ATTR_TEXCOORD0;
    default:
      return GL2_ATTR_POS;
  }
}

// Only records the pointer; nothing reaches the GL until a draw. The array buffer bound at this
// moment is kept too, so a nonzero vbo makes userptr an offset into that buffer when
// GL2_SetupArrays reads it.
void GL2_SetPointer(int attr, GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  gl2wrap_array_t &a = ctx.arrays.ptr[attr];
  a.userptr = pointer;
  a.size = size;
  a.type = type;
  a.stride = stride;
  a.vbo = ctx.state.vbo;
}

// Copies client memory of one attribute into a fallback buffer of its own (rotating).
void GL2_UploadToFallback(int attr, GLint location, const byte *data, GLsizeiptr bytes) {
  gl2wrap_array_t &a = ctx.arrays.ptr[attr];
  // The buffer names are created on first use, cycle_buffers of them. If the allocation fails, the
  // attribute gets no pointer for this draw.
  if (a.vbo_fb == nullptr) {
    a.vbo_fb = static_cast<GLuint *>(Mem_Calloc(r_temppool, ctx.config.cycle_buffers * sizeof(GLuint)));
    if (a.vbo_fb == nullptr) return;
    pglGenBuffersARB(static_cast<GLsizei>(ctx.config.cycle_buffers), a.vbo_fb);
  }
  // Each upload moves to the next buffer and wraps after cycle_buffers; with 4 buffers the index
  // runs 1, 2, 3, 0.
  a.vbo_cycle = (a.vbo_cycle + 1) % ctx.config.cycle_buffers;
  GL2_BindArrayBuffer(a.vbo_fb[a.vbo_cycle]);
  pglBufferDataARB(GL_ARRAY_BUFFER, bytes, data, GL_STREAM_DRAW);
  // A null pointer means offset 0 of the buffer just filled. The caller copies from vertex 0, so
  // that offset is vertex 0.
  pglVertexAttribPointerARB(location, a.size, a.type, attr == GL2_ATTR_COLOR ? GL_TRUE : GL_FALSE, a.stride, nullptr);
}

// The vertex range of a glDrawElements call, which does not give it. Not 0: that is the
// range of a one-vertex glDrawArrays.
constexpr GLuint kNoRange = ~0u;

// end is the last vertex read, inclusive, or kNoRange. The enabled-array bits, plus the feature
// bits, select the program. Each attribute of that program is then switched off or pointed at its
// data.
void GL2_SetupArrays(GLuint start, GLuint end) {
  GLuint flags = ctx.arrays.flags;
  // With no array enabled, nothing is set up and the draw uses whatever the GL already has.
  if (flags == 0) return;
  flags = GL2_AddFeatureFlags(flags);
  gl2wrap_prog_t *prog = GL2_SetProg(flags);
  if (prog == nullptr) return;

  if (ctx.config.vao_mandatory) {
    // One vertex array object, created lazily, serves every client-array draw.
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
    // This path takes arrays backed by a buffer (userptr is an offset) and all arrays when vertex
    // array objects are not required.
    if (!ctx.config.vao_mandatory || a.vbo != 0) {
      GL2_BindArrayBuffer(a.vbo);
      pglVertexAttribPointerARB(location, a.size, a.type, normalized, a.stride, a.userptr);
      continue;
    }

    // Client memory under vertex array objects: it has to go into a buffer first.
    const GLuint attribute = static_cast<GLuint>(a.size) * (a.type == GL_UNSIGNED_BYTE ? 1 : 4);
    // A stride of 0 means tightly packed. Three floats give 12 bytes per element; four unsigned
    // bytes give 4.
    const GLuint element = a.stride != 0 ? static_cast<GLuint>(a.stride) : attribute;
    // Without a range there is no way to size the copy, so the attribute is switched off for this
    // draw.
    if (end == kNoRange) {
      pglDisableVertexAttribArrayARB(location);
      gEngfuncs.Con_Printf("^1Error: ^7NON-vbo array for DrawElements call, SKIPPING!\n");
      continue;
    }
    GLuint first = start;
    // The pointer set below is offset minus first * element, and it must not go negative. With a
    // counter of 100, a start of 10 and an element of 12, 120 > 100, so copying starts at vertex
    // 0.
    if (ctx.arrays.stream_counter < start * element) first = 0;
    // The last vertex ends with its attribute, not with a whole stride: an interleaved
    // array's later attributes may end exactly where their block does.
    GLsizeiptr bytes = static_cast<GLsizeiptr>(end - first) * element + attribute;
    const byte *data = static_cast<const byte *>(a.userptr) + static_cast<size_t>(first) * element;

    // Streaming needs a stream buffer, one of the two buffer modes, and an upload no larger than
    // GL2_STREAM_MAX_UPLOAD.
    const bool stream = (ctx.config.buf_storage || ctx.config.incremental) && bytes <= GL2_STREAM_MAX_UPLOAD &&
                        ctx.arrays.stream_buffer != 0;
    if (!stream) {
      // Copies from vertex 0 through end, whatever start is, so that buffer offset 0 is vertex 0.
      GL2_UploadToFallback(attr, location, static_cast<const byte *>(a.userptr),
                           static_cast<GLsizeiptr>(end) * element + attribute);
      continue;
    }

    GL2_BindArrayBuffer(ctx.arrays.stream_buffer);
    // On overflow, writing starts over at offset 0 from vertex 0. The persistent mapping is
    // replaced by a fresh one of the whole buffer.
    if (ctx.arrays.stream_counter + bytes > GL2_STREAM_BUFFER_SIZE) {
      ctx.arrays.stream_counter = 0;
      first = 0;
      bytes = static_cast<GLsizeiptr>(end) * element + attribute;
      data = static_cast<const byte *>(a.userptr);
      if (ctx.config.buf_storage) {
        pglUnmapBufferARB(GL_ARRAY_BUFFER);
        ctx.arrays.stream_pointer =
            pglMapBufferRange(GL_ARRAY_BUFFER, 0, GL2_STREAM_BUFFER_SIZE, GL2_PersistentAccess());
      }
    }
    const GLuint offset = ctx.arrays.stream_counter;
    // A persistent mapping takes the copy directly and needs a flush only when it is not coherent.
    // Otherwise the range is mapped, written and unmapped.
    if (ctx.config.buf_storage && ctx.arrays.stream_pointer != nullptr) {
      memcpy(static_cast<byte *>(ctx.arrays.stream_pointer) + offset, data, bytes);
      if (!ctx.config.coherent) pglFlushMappedBufferRange(GL_ARRAY_BUFFER, offset, bytes);
    } else {
      GL2_WriteMapped(offset, data, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    }
    // Vertex i is then read at offset + (i - first) * element. With offset 240, first 10 and
    // element 12, the pointer is 120 and vertex 10 sits at 240.
    const intptr_t pointer = static_cast<intptr_t>(offset) - static_cast<intptr_t>(first) * element;
    pglVertexAttribPointerARB(location, a.size, a.type, normalized, a.stride, reinterpret_cast<const void *>(pointer));
    // The next attribute, or the next draw, writes after this one.
    ctx.arrays.stream_counter += static_cast<GLuint>(bytes);
  }
  // Puts back the renderer's own array buffer binding, which GL2_SetupArrays changed while
  // uploading.
  GL2_BindArrayBuffer(ctx.state.vbo);
}

// A client-array draw reads vertices of the renderer's own: a run apart from whatever is
// drawn before and after it.
void GL2_ClientArrayDraw(GLenum mode) {
  // The ~0u flags match no batch. Marking the run broken makes the next GL2_BeginRun count a state
  // change.
  GL2_BeginRun(mode, ~0u);
  ctx.run.broken = true;
  ++ctx.stats.draws;
}

}  // namespace

void APIENTRY GL2_BindBuffer(GLenum target, GLuint buffer) {
  // Only the array buffer binding is tracked. Other targets first flush what waits, then pass
  // straight through.
  if (target != GL_ARRAY_BUFFER) {
    GL2_Sync();
    ctx.real.BindBufferARB(target, buffer);
    return;
  }
  // state.vbo is what GL2_SetPointer captures and what GL2_RestoreBindings binds again after a
  // draw.
  ctx.state.vbo = buffer;
  GL2_BindArrayBuffer(buffer);
}

void APIENTRY GL2_BindVertexArrayEntry(GLuint array) { GL2_BindVertexArray(array); }

// GL_TEXTURE1 gives 1, which later pointer and client-state calls turn into the TEXCOORD1 slot.
void APIENTRY GL2_ClientActiveTexture(GLenum unit) { ctx.state.tmu = static_cast<int>(unit - GL_TEXTURE0); }

// The attribute bits in arrays.flags double as the program flag set that GL2_SetupArrays selects
// with.
void APIENTRY GL2_EnableClientState(GLenum array) { ctx.arrays.flags |= kBit(GL2_ClientArrayAttribute(array)); }
void APIENTRY GL2_DisableClientState(GLenum array) { ctx.arrays.flags &= ~kBit(GL2_ClientArrayAttribute(array)); }

void APIENTRY GL2_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(GL2_ATTR_POS, size, type, stride, pointer);
}
void APIENTRY GL2_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(GL2_ATTR_COLOR, size, type, stride, pointer);
}
void APIENTRY GL2_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *pointer) {
  GL2_SetPointer(ctx.state.tmu >= 1 ? GL2_ATTR_TEXCOORD1 : GL2_ATTR_TEXCOORD0, size, type, stride, pointer);
}

GLuint GL2_AddFeatureFlags(GLuint flags) {
  if (ctx.state.alpha_test) flags |= kBit(GL2_FLAG_ALPHA_TEST);
  // Fog adds its flag only for modes other than GL_LINEAR.
  if (ctx.state.fog && ctx.state.fog_mode != GL_LINEAR) flags |= kBit(GL2_FLAG_FOG);
  return flags;
}

void APIENTRY GL2_DrawArrays(GLenum mode, GLint first, GLsizei count) {
  // A count of 0 or less returns before anything is flushed.
  if (count <= 0) return;
  GL2_Sync();
  // While this guard lives, calls to GL2_Sync and GL2_DrawWaiting return at once.
  GL2_Busy busy;
  // The range always starts at 0, not first. With first 4 and count 3, vertices 0..6 are covered.
  GL2_SetupArrays(0, static_cast<GLuint>(first + count - 1));
  GL2_ClientArrayDraw(mode);
  ctx.real.DrawArrays(mode, first, count);
}

void APIENTRY GL2_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices) {
  GL2_Sync();
  GL2_Busy busy;
  // No range is known, so under mandatory vertex array objects only arrays backed by a buffer are
  // drawn.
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
  // The pointer is cleared at start-up when the extension is missing. Plain DrawElements then
  // takes the same indices without the range.
  if (ctx.real.DrawRangeElements != nullptr)
    ctx.real.DrawRangeElements(mode, start, end, count, type, indices);
  else
    ctx.real.DrawElements(mode, count, type, indices);
}
