// Start-up and shut-down of the emulation. Start-up settles how vertex data reaches the
// GL (persistently mapped buffers, buffers written range by range, or client memory;
// with or without vertex array objects; how many buffers rotate), creates the streams,
// the client-array stream buffer and the quad index buffers, installs the emulated entry
// points and pre-builds the common programs. Shut-down gives all of it back, so that the
// next context builds it afresh.
#include <stdlib.h>
#include <string.h>

#include "glrender/gl2_shim/gl2_shim.h"

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

// An entry point counts only when its extension came up on this context: a pointer left
// from an earlier context is not this one's.
bool GL2_Have(const void *pointer, int extension) { return pointer != nullptr && GL_Support(extension); }

bool GL2_Switch(const char *name) { return gEngfuncs.Sys_CheckParm(name) != 0; }

GLbitfield GL2_StorageFlags() {
  return GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | (ctx.config.coherent ? GL_MAP_COHERENT_BIT : 0);
}

void GL2_FreeNameArray(int attr) {
  if (ctx.streams.attrbufobj[attr] == nullptr) return;
  if (ctx.streams.attrbuf_malloced[attr])
    free(ctx.streams.attrbufobj[attr]);
  else
    Mem_Free(ctx.streams.attrbufobj[attr]);
  ctx.streams.attrbufobj[attr] = nullptr;
  ctx.streams.attrbuf_malloced[attr] = false;
}

// Lets go of one attribute's GL buffers: the first `mapped` of them are mapped. With
// `live` false the context is gone and only the memory is given back.
void GL2_FreeIncrementalBufferAttr(int attr, GLuint mapped, bool live) {
  if (ctx.streams.attrbufobj[attr] != nullptr) {
    if (live) {
      if (ctx.config.buf_storage) {
        for (GLuint k = 0; k < mapped && k < ctx.config.cycle_buffers; ++k) {
          GL2_BindArrayBuffer(ctx.streams.attrbufobj[attr][k]);
          pglUnmapBufferARB(GL_ARRAY_BUFFER);
        }
        GL2_BindArrayBuffer(0);
      }
      pglDeleteBuffersARB(static_cast<GLsizei>(ctx.config.cycle_buffers), ctx.streams.attrbufobj[attr]);
    }
    GL2_FreeNameArray(attr);
  }
  if (ctx.streams.mappings[attr] != nullptr) {
    Mem_Free(ctx.streams.mappings[attr]);
    ctx.streams.mappings[attr] = nullptr;
  }
  if (ctx.config.buf_storage) ctx.streams.attrbuf[attr] = nullptr;
}

// Everything but the configuration back to how a new context starts. The GL's own blend
// and depth state and its bindings are not known until the emulation has set them.
void GL2_ResetRecords() {
  gl2wrap_context_t &c = gl2wrap_context;
  c.streams = gl2wrap_t{};
  c.state = gl2wrap_state_t{};
  c.arrays = gl2wrap_arrays_t{};
  GL2_ResetMatrices();
  c.batch = gl2wrap_batch_t{};
  c.batching = false;
  c.batch_2d = true;
  c.want = gl2wrap_raster_t{false, GL_ONE, GL_ZERO, false, true, GL_LESS};
  c.have_known = false;
  c.bound_vao = c.bound_buffer = ~0u;
  c.span_vertices = c.last_span_vertices = 0;
  c.run = gl2wrap_run_t{};
  c.stats = gl2wrap_stats_t{};
}

void GL2_ReportConfig() {
  const gl2wrap_config_t &c = ctx.config;
  gEngfuncs.Con_Printf("^2Note: ^7GL2_ShimInit: config: %s%s%s%s%s%s%sCYCLE=%d VER=%d\n",
                       c.buf_storage ? "BUF_STOR " : "", c.buf_storage && c.coherent ? "COHERENT " : "",
                       c.async ? "ASYNC " : "", c.incremental ? "INC " : "", c.force_flush ? "FLUSH " : "",
                       c.vao_mandatory ? "VAO " : "", c.supports_mapbuffer ? "MAP " : "",
                       static_cast<int>(c.cycle_buffers), static_cast<int>(c.version));
}

void GL2_InitStreamBuffer() {
  if (ctx.config.buf_storage) {
    if (ctx.arrays.stream_pointer != nullptr) return;
    if (ctx.arrays.stream_buffer == 0) pglGenBuffersARB(1, &ctx.arrays.stream_buffer);
    GL2_BindArrayBuffer(ctx.arrays.stream_buffer);
    pglBufferStorage(GL_ARRAY_BUFFER, GL2_STREAM_BUFFER_SIZE, nullptr, GL2_StorageFlags());
    ctx.arrays.stream_pointer = pglMapBufferRange(GL_ARRAY_BUFFER, 0, GL2_STREAM_BUFFER_SIZE, GL2_PersistentAccess());
  } else if (ctx.config.incremental) {
    if (ctx.arrays.stream_buffer == 0) pglGenBuffersARB(1, &ctx.arrays.stream_buffer);
    GL2_BindArrayBuffer(ctx.arrays.stream_buffer);
    pglBufferDataARB(GL_ARRAY_BUFFER, GL2_STREAM_BUFFER_SIZE, nullptr, GL_STREAM_DRAW);
  }
}

void GL2_InitQuadBuffers() {
  ctx.quad_buffers = ctx.base_vertex ? 1 : 4;
  const size_t count = GL2_QUAD_COUNT * 6;
  GLushort *indices = static_cast<GLushort *>(Mem_Malloc(r_temppool, count * sizeof(GLushort)));
  if (indices == nullptr) {
    ctx.quad_buffers = 0;
    return;
  }
  pglGenBuffersARB(static_cast<GLsizei>(ctx.quad_buffers), ctx.streams.triquads_ibo);
  for (GLuint b = 0; b < ctx.quad_buffers; ++b) {
    for (GLuint q = 0; q < GL2_QUAD_COUNT; ++q) {
      const GLushort v = static_cast<GLushort>(b + 4 * q);
      GLushort *out = indices + q * 6;
      out[0] = v;
      out[1] = static_cast<GLushort>(v + 1);
      out[2] = static_cast<GLushort>(v + 2);
      out[3] = v;
      out[4] = static_cast<GLushort>(v + 2);
      out[5] = static_cast<GLushort>(v + 3);
    }
    ctx.real.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, ctx.streams.triquads_ibo[b]);
    pglBufferDataARB(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(GLushort)), indices,
                     GL_STATIC_DRAW);
  }
  ctx.real.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  Mem_Free(indices);
}

// Creates the attribute streams for the settled mode. False when a mapping failed, after
// the error line and with everything of the attempt given back.
bool GL2_InitStreams() {
  const GLuint cycles = ctx.config.cycle_buffers;
  for (int attr = 0; attr < GL2_ATTR_MAX; ++attr) {
    const GLsizeiptr size = static_cast<GLsizeiptr>(gl2wrap_attr_size[attr]) * 4 * GL2_MAX_VERTS;
    if (!ctx.config.buf_storage) ctx.streams.attrbuf[attr] = static_cast<GLfloat *>(Mem_Calloc(r_temppool, size));

    if (ctx.config.incremental) {
      ctx.streams.attrbufobj[attr] = static_cast<GLuint *>(Mem_Calloc(r_temppool, cycles * sizeof(GLuint)));
      if (ctx.config.buf_storage)
        ctx.streams.mappings[attr] = static_cast<GLfloat **>(Mem_Calloc(r_temppool, cycles * sizeof(GLfloat *)));
      pglGenBuffersARB(static_cast<GLsizei>(cycles), ctx.streams.attrbufobj[attr]);
      for (GLuint k = 0; k < cycles; ++k) {
        GL2_BindArrayBuffer(ctx.streams.attrbufobj[attr][k]);
        if (!ctx.config.buf_storage) {
          pglBufferDataARB(GL_ARRAY_BUFFER, size, nullptr, GL_STREAM_DRAW);
          continue;
        }
        pglBufferStorage(GL_ARRAY_BUFFER, size, nullptr, GL2_StorageFlags());
        void *mapping = pglMapBufferRange(GL_ARRAY_BUFFER, 0, size, GL2_PersistentAccess());
        if (mapping == nullptr) {
          gEngfuncs.Con_Printf("^1Error: ^7%s: pglMapBufferRange failed for attr %d, buffer %d\n",
                               "GL2_InitIncrementalBuffer", attr, static_cast<int>(k));
          GL2_FreeIncrementalBufferAttr(attr, k, true);
          for (int earlier = 0; earlier < attr; ++earlier) GL2_FreeIncrementalBufferAttr(earlier, cycles, true);
          return false;
        }
        ctx.streams.mappings[attr][k] = static_cast<GLfloat *>(mapping);
      }
      if (ctx.config.buf_storage) ctx.streams.attrbuf[attr] = ctx.streams.mappings[attr][0];
    } else if (ctx.config.vao_mandatory) {
      ctx.streams.attrbufobj[attr] = static_cast<GLuint *>(calloc(cycles, sizeof(GLuint)));
      if (ctx.streams.attrbufobj[attr] == nullptr) continue;
      ctx.streams.attrbuf_malloced[attr] = true;
      pglGenBuffersARB(static_cast<GLsizei>(cycles), ctx.streams.attrbufobj[attr]);
      if (ctx.config.supports_mapbuffer) {
        for (GLuint k = 0; k < cycles; ++k) {
          GL2_BindArrayBuffer(ctx.streams.attrbufobj[attr][k]);
          pglBufferDataARB(GL_ARRAY_BUFFER, GL2_VAO_MAP_LIMIT, nullptr, GL_STREAM_DRAW);
        }
      }
    }
  }
  return true;
}

}  // namespace

void GL2_ShimInit(void) {
  // A context that came without a shut-down of the last one: what the emulation held
  // belonged to that one.
  if (ctx.initialized) GL2_ShimShutdown();

  const bool have_vbo = pglBindBufferARB != nullptr;
  const bool have_shaders = pglCompileShaderARB != nullptr;
  if (!have_vbo) gEngfuncs.Con_Printf("^1Error: ^7GL2_ShimInit: missing VBO, disabling\n");
  if (!have_shaders) gEngfuncs.Con_Printf("^1Error: ^7GL2_ShimInit: missing shaders, disabling\n");
  if (!have_vbo || !have_shaders) return;
  GL2_Busy busy;

  gl2wrap_config_t &c = ctx.config;
  c = gl2wrap_config_t{};
  c.vao_mandatory = GL2_Switch("-vao") || glConfig.context == CONTEXT_TYPE_GL_CORE;
  c.buf_storage = c.incremental = c.supports_mapbuffer = c.coherent = c.async = true;
  c.force_flush = false;
  c.cycle_buffers = 4096;

  if (!GL2_Have(reinterpret_cast<const void *>(pglBufferStorage), GL_BUFFER_STORAGE_EXT)) {
    c.buf_storage = false;
    gEngfuncs.Con_Printf("^2Note: ^7GL2_ShimInit: missing BufferStorage\n");
  }
  if (!GL2_Have(reinterpret_cast<const void *>(pglMapBufferRange), GL_MAP_BUFFER_RANGE_EXT)) {
    c.incremental = c.supports_mapbuffer = false;
    gEngfuncs.Con_Printf("^2Note: ^7GL2_ShimInit: missing MapBufferRange, disabling incremental rendering\n");
  }

  if (GL2_Switch("-nocoherent")) c.coherent = false;
  if (GL2_Switch("-nobufstor")) c.buf_storage = false;
  if (GL2_Switch("-noasync")) c.async = false;
  if (GL2_Switch("-forceflush")) c.force_flush = true;
  if (GL2_Switch("-nomapbuffer")) c.supports_mapbuffer = false;
  if (GL2_Switch("-noincremental")) c.buf_storage = c.incremental = false;
  c.version = GL2_Switch("-minshaders") ? 100 : 310;

  const bool have_vao = GL2_Have(reinterpret_cast<const void *>(pglBindVertexArray), GL_ARB_VERTEX_ARRAY_OBJECT_EXT);
  if (c.buf_storage && have_vao) {
    c.vao_mandatory = c.incremental = true;
    c.cycle_buffers = 4;
  } else if (!c.buf_storage && have_vao && c.vao_mandatory) {
    if (c.incremental) {
      c.async = true;
      c.cycle_buffers = 4;
    }
  } else {
    c.vao_mandatory = c.buf_storage = c.incremental = false;
    c.cycle_buffers = 1;
  }
  // Mapping needs the entry points whatever the switches say.
  if (!GL2_Have(reinterpret_cast<const void *>(pglMapBufferRange), GL_MAP_BUFFER_RANGE_EXT))
    c.supports_mapbuffer = false;

  GL2_ReportConfig();

  GL2_ResetRecords();
  ctx.state.fog_mode = GL_EXP;
  ctx.state.active_unit = 0;
  ctx.state.tex1_env = GL_MODULATE;
  // The ranged base-vertex draw is an ES 3.0 entry point even where the extension string
  // names it: an ES 2.0 context hands out a pointer that draws nothing.
  ctx.base_vertex = GL2_Have(reinterpret_cast<const void *>(pglDrawRangeElementsBaseVertex),
                             GL_DRAW_RANGE_ELEMENTS_BASE_VERTEX_EXT) &&
                    glConfig.version_major >= 3;
  GL2_InstallEntryPoints();
  if (!GL_Support(GL_DRAW_RANGEELEMENTS_EXT)) ctx.real.DrawRangeElements = nullptr;

  GL2_InitStreamBuffer();
  GL2_InitQuadBuffers();
  ctx.streams.uchanged = true;
  ctx.streams.color[0] = ctx.streams.color[1] = ctx.streams.color[2] = ctx.streams.color[3] = 1.0f;

  while (!GL2_InitStreams()) {
    gEngfuncs.Con_Printf("^3Warning: ^7%s: falling back without buf_storage/incremental\n", "GL2_ShimInit");
    c.buf_storage = c.incremental = false;
    if (!GL2_Switch("-vao") && glConfig.context != CONTEXT_TYPE_GL_CORE) c.vao_mandatory = false;
    if (!c.vao_mandatory) c.cycle_buffers = 1;
  }
  ctx.mode = c.buf_storage     ? GL2_MODE_BUF_STORAGE
             : c.incremental   ? GL2_MODE_INCREMENTAL
             : c.vao_mandatory ? GL2_MODE_VAO
                               : GL2_MODE_PLAIN;

  if (c.vao_mandatory) GL2_BindVertexArray(0);
  GL2_BindArrayBuffer(0);
  gEngfuncs.Con_DPrintf("^2Note: ^7%s: %u bytes allocated for vertex buffer\n", "GL2_ShimInit",
                        static_cast<unsigned>(GL2_MAX_VERTS * 4 * (3 + 4 + 2 + 2)));

  ctx.initialized = true;
  GL2_InitProgs();
}

void GL2_ShimShutdown(void) {
  if (!ctx.initialized) return;

  // The GL objects die with the context; they are deleted here only while it is up.
  const bool live = glw_state.initialized && pglDeleteBuffersARB != nullptr;

  // The GL is left with the blend and depth state last asked for; what waits is dropped.
  ctx.batch.pending = false;
  if (live) GL2_Sync();
  GL2_Busy busy;
  if (ctx.streams.inside) {
    ctx.streams.inside = false;
    ctx.streams.prim = 0;
    ctx.streams.begin = ctx.streams.end;
  }
  GL2_FreeProgs(live);

  for (int attr = 0; attr < GL2_ATTR_MAX; ++attr) {
    const bool pool_block = !ctx.config.buf_storage && ctx.streams.attrbuf[attr] != nullptr;
    GL2_FreeIncrementalBufferAttr(attr, ctx.config.cycle_buffers, live);
    if (pool_block) Mem_Free(ctx.streams.attrbuf[attr]);
    ctx.streams.attrbuf[attr] = nullptr;

    gl2wrap_array_t &array = ctx.arrays.ptr[attr];
    if (array.vbo_fb != nullptr) {
      if (live) pglDeleteBuffersARB(static_cast<GLsizei>(ctx.config.cycle_buffers), array.vbo_fb);
      Mem_Free(array.vbo_fb);
      array.vbo_fb = nullptr;
    }
  }

  if (live) {
    if (ctx.quad_buffers != 0) pglDeleteBuffersARB(static_cast<GLsizei>(ctx.quad_buffers), ctx.streams.triquads_ibo);
    if (ctx.arrays.stream_buffer != 0) {
      if (ctx.arrays.stream_pointer != nullptr) {
        GL2_BindArrayBuffer(ctx.arrays.stream_buffer);
        pglUnmapBufferARB(GL_ARRAY_BUFFER);
      }
      pglDeleteBuffersARB(1, &ctx.arrays.stream_buffer);
    }
    if (ctx.arrays.vao_dynamic != 0) pglDeleteVertexArrays(1, &ctx.arrays.vao_dynamic);
    if (ctx.config.vao_mandatory) GL2_BindVertexArray(0);
    GL2_BindArrayBuffer(0);
  }

  GL2_RestoreEntryPoints();

  GL2_ResetRecords();
  ctx.config = gl2wrap_config_t{};
  ctx.mode = GL2_MODE_PLAIN;
  ctx.quad_buffers = 0;
  ctx.base_vertex = false;
  ctx.initialized = false;
}
