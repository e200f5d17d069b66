// The immediate-mode emulation: the fixed-function, immediate-mode GL vocabulary the
// drawing code speaks (glBegin/glVertex/glEnd, current colour, client arrays, alpha
// test, fog, matrices) drawn on an ES context through generated shader programs and
// vertex buffers.
//
// It belongs to the GL context it was built on: GL2_ShimInit builds it (from
// GL_InitExtensions) and GL2_ShimShutdown takes it down again (from R_Shutdown, before
// the pool its streams live in goes away). All of its records are one object, visible
// here through GL2_Context() so that the renderer's tests can look inside; drawing code
// only ever calls the pgl pointers (and 2D mode turns batching on and off).
#pragma once

#include <stdint.h>

#include "glrender/r_local.h"

enum gl2wrap_attrib_e {
  GL2_ATTR_POS = 0,
  GL2_ATTR_COLOR = 1,
  GL2_ATTR_TEXCOORD0 = 2,
  GL2_ATTR_TEXCOORD1 = 3,
  GL2_ATTR_MAX = 4,
};

// Bit numbers of a flag set beyond the four attribute bits.
enum gl2wrap_flag_e {
  GL2_FLAG_ALPHA_TEST = 4,
  GL2_FLAG_FOG = 5,
  GL2_FLAG_NORMAL = 6,  // nothing sets it
  GL2_FLAG_MAX = 7,
};

// Sizes of the streams and buffers.
#define GL2_MAX_VERTS 32768              // vertices per attribute stream
#define GL2_RESTART_VERT 0x6000          // a batch beginning past this starts over at 0
#define GL2_MAX_BATCH_VERTS 8192         // vertices in one non-quad batch
#define GL2_QUADS_FLUSH_VERT 32764       // a quad batch is drawn once it reaches this
#define GL2_STREAM_BUFFER_SIZE 0x200000  // client-array stream buffer
#define GL2_STREAM_MAX_UPLOAD 0x100000   // largest client-array copy into that buffer
#define GL2_QUAD_COUNT 8192              // quads of each quad index buffer
#define GL2_MAX_PROGS 32
#define GL2_VAO_MAP_LIMIT 8192  // vertex-array-only mode maps batches up to this many bytes
#define GL2_SOURCE_SIZE 4096    // generated shader source, terminator included
#define GL2_LOG_SIZE 8192       // compile and link logs, terminator included

extern const int gl2wrap_attr_size[GL2_ATTR_MAX];          // floats per vertex
extern const char *const gl2wrap_attr_name[GL2_ATTR_MAX];  // shader input names
extern const char *const gl2wrap_flag_name[GL2_FLAG_MAX];  // #define names, by bit

struct gl2wrap_config_t {
  bool buf_storage;         // streams live in persistently mapped buffers
  bool incremental;         // streams live in GL buffers written in place, batch after batch
  bool supports_mapbuffer;  // glMapBufferRange may be used to upload
  bool vao_mandatory;       // attribute state lives in vertex array objects
  bool coherent;            // persistent mappings need no explicit flush
  bool async;               // uploads may map unsynchronised
  bool force_flush;         // uploads map with explicit flushing
  uint32_t cycle_buffers;   // buffers per attribute used in rotation
  uint32_t version;         // GLSL version of the generated programs
};

struct gl2wrap_state_t {
  bool alpha_test;
  bool fog;
  GLenum fog_mode;  // from glFogi(GL_FOG_MODE): linear fog cannot be drawn and is left out
  GLuint vbo;       // the array buffer the renderer last bound
  int tmu;          // client-active texture unit
  int active_unit;  // texture unit that glTexEnv applies to (glActiveTexture)
  GLenum tex1_env;  // unit 1's texture-environment mode: GL_ADD adds its colour
};

struct gl2wrap_prog_t {
  GLuint flags;  // 0 = free slot
  GLint attridx[GL2_ATTR_MAX];
  GLint upointsize;  // "uPointSize": the size of points, as glPointSize set it
  GLuint glprog;
  GLint ucolor, ualpha, utex0, utex1, ufog, uMVP;
  GLint utex1add;     // "uTex1Add": 1 while unit 1's environment is GL_ADD
  GLuint *vao_begin;  // vertex-array mode: one array object per buffer of the rotation
};

struct gl2wrap_t {
  GLfloat *attrbuf[GL2_ATTR_MAX];
  GLuint *attrbufobj[GL2_ATTR_MAX];
  GLfloat **mappings[GL2_ATTR_MAX];
  bool attrbuf_malloced[GL2_ATTR_MAX];  // name array from the C library (vertex-array-only mode)
  GLuint attrbufcycle;
  GLuint cur_flags;
  GLint begin, end;
  GLenum prim;
  bool inside;  // between glBegin and glEnd: `prim` cannot tell, GL_POINTS being 0
  GLfloat color[4];
  GLfloat texcoord[2][2];  // current texture coordinates of both sets
  GLfloat fog[4];          // colour (0..2) and density (3)
  GLfloat alpharef;
  GLfloat point_size = 1.0f;  // glPointSize, in pixels
  gl2wrap_prog_t progs[GL2_MAX_PROGS];
  gl2wrap_prog_t *cur_prog;
  bool uchanged;
  GLuint triquads_ibo[4];
};

struct gl2wrap_matrix_t {
  GLfloat mvp[16], mv[16], pr[16], dummy[16];
  GLenum mode;
  GLfloat *current;
  uint64_t update;  // bit f: the program of flag set f needs a new product
};

struct gl2wrap_array_t {
  const void *userptr;
  GLint size;
  GLenum type;
  GLsizei stride;
  GLuint vbo;
  GLuint *vbo_fb;
  GLuint vbo_cycle;
};

struct gl2wrap_arrays_t {
  gl2wrap_array_t ptr[GL2_ATTR_MAX];
  GLuint flags;
  GLuint stream_buffer;
  void *stream_pointer;
  GLuint stream_counter;
  GLuint vao_dynamic;
};

// The real entry points the emulation replaces but still calls itself.
struct gl2wrap_real_t {
  decltype(pglEnable) Enable;
  decltype(pglDisable) Disable;
  decltype(pglIsEnabled) IsEnabled;
  decltype(pglGetFloatv) GetFloatv;
  decltype(pglTexImage2D) TexImage2D;
  decltype(pglTexParameteri) TexParameteri;
  decltype(pglBindBufferARB) BindBufferARB;
  decltype(pglDrawArrays) DrawArrays;
  decltype(pglDrawElements) DrawElements;
  decltype(pglDrawRangeElements) DrawRangeElements;
  decltype(pglBlendFunc) BlendFunc;
  decltype(pglDepthMask) DepthMask;
  decltype(pglDepthFunc) DepthFunc;
  decltype(pglBindVertexArray) BindVertexArray;
  decltype(pglActiveTextureARB) ActiveTextureARB;
};

// How vertex data reaches the GL: one strategy, settled from the config at start-up.
enum gl2wrap_mode_e {
  GL2_MODE_PLAIN,        // client memory, attribute pointers into it
  GL2_MODE_VAO,          // vertex arrays; each batch goes up from the start of a buffer
  GL2_MODE_INCREMENTAL,  // vertex arrays; the streams are GL buffers written range by range
  GL2_MODE_BUF_STORAGE,  // vertex arrays; the streams are written in place, persistently mapped
};

// Blend and depth state as the renderer last asked for it. While batches outlive glEnd
// it reaches the GL only when something draws, reads or changes other state, so that
// switching it off and on again between two quads costs nothing and does not split a
// batch; otherwise at once. Either way a call that changes nothing is not issued.
struct gl2wrap_raster_t {
  bool blend;
  GLenum blend_src, blend_dst;
  bool depth_test;
  bool depth_mask;
  GLenum depth_func;
};

// Batches that glEnd closed but nothing has drawn yet: one contiguous range of the
// streams, drawn in one call when state changes, the frame buffer is read or 2D drawing
// ends.
struct gl2wrap_batch_t {
  bool pending;
  GLenum prim;
  GLuint flags;
  GLint begin, end;
  GLfloat color[4];  // the uniform colour, while the flags lack the colour attribute
  gl2wrap_raster_t raster;
};

// The state of the last draw (or of the batch waiting), against which the next one is
// told to be a change of state or not. A stretch of 2D drawing starts without one.
struct gl2wrap_run_t {
  bool open;     // something was drawn, or waits, since the stretch began
  bool broken;   // since then a GL call, matrix or uniform outside the batches changed
  GLenum prim;   // client-array draws have the mode they were drawn with
  GLuint flags;  // without the colour attribute, which a batch gains by appending
  gl2wrap_raster_t raster;
};

// What the emulation has done, for the renderer's tests and benchmarks: counters that
// only grow while the emulation is up.
struct gl2wrap_stats_t {
  uint64_t draws;          // draw calls made on the GL, batches and client arrays alike
  uint64_t state_changes;  // draws (or waiting batches) begun under a state unlike the last
};

// The whole emulation: one object, reached through GL2_Context().
struct gl2wrap_context_t {
  gl2wrap_config_t config;
  gl2wrap_mode_e mode;
  gl2wrap_state_t state;
  gl2wrap_t streams;
  gl2wrap_matrix_t matrix;
  gl2wrap_arrays_t arrays;
  gl2wrap_real_t real;
  bool initialized;
  bool base_vertex;     // one quad index buffer, drawn with a base vertex
  GLuint quad_buffers;  // quad index buffers built

  bool batching;  // batches outlive glEnd (2D drawing)
  bool batch_2d;  // whether 2D drawing batches; tests draw the same frame both ways
  gl2wrap_batch_t batch;
  gl2wrap_raster_t want;  // asked for
  gl2wrap_raster_t have;  // what the GL has, when have_known
  bool have_known;
  int busy;                  // inside the emulation's own GL calls: no state is synchronised
  GLuint bound_vao;          // vertex array bound on the GL
  GLuint bound_buffer;       // array buffer bound on the GL
  GLint span_vertices;       // vertices written since 2D drawing began
  GLint last_span_vertices;  // vertices the longest stretch of 2D drawing wrote
  gl2wrap_run_t run;
  gl2wrap_stats_t stats;
};

extern gl2wrap_context_t gl2wrap_context;
inline gl2wrap_context_t &GL2_Context() { return gl2wrap_context; }

// Start-up and shut-down (gl2_init.cpp). GL2_ShimShutdown deletes the GL objects only
// while the context is still up (glw_state.initialized); its memory it always frees.
void GL2_ShimInit(void);
void GL2_ShimShutdown(void);
void GL2_InstallEntryPoints(void);  // gl2_install.cpp
void GL2_RestoreEntryPoints(void);  // gl2_install.cpp
void GL2_ResetMatrices(void);       // gl2_matrix.cpp
// 2D drawing batches consecutive draws of the same state; turning it off draws what waits.
void GL2_SetBatching(bool on);  // gl2_draw.cpp

// Programs (gl2_progs.cpp).
gl2wrap_prog_t *GL2_GetProg(GLuint flags);
gl2wrap_prog_t *GL2_SetProg(GLuint flags);
GLuint GL2_GenerateShader(gl2wrap_prog_t *prog, GLenum type);
// Writes the source of one stage of a flag set into out (at most size − 1 characters);
// returns its length.
int GL2_BuildShaderSource(GLuint flags, GLenum type, uint32_t version, char *out, int size);
bool GL2_InitProgs(void);  // pre-builds the common flag sets, stepping the version down
void GL2_FreeProgs(bool delete_gl);

// The flag set of a batch: its attributes plus alpha test and fog as they are now.
GLuint GL2_AddFeatureFlags(GLuint flags);
// Draws what glEnd left pending, then the current batch.
void GL2_FlushPrims(void);
// Draws what glEnd left pending: the batch is complete (2D drawing ends, the streams
// start over).
void GL2_FlushBatch(void);
// State that batches depend on changes outside them: what glEnd left pending is drawn,
// and whatever is drawn next counts as drawn under a changed state.
void GL2_StateChanged(void);
// A draw, or a batch that will wait, begins: counted as a change of state when its
// primitive, flag set or blend and depth state differ from the last, or GL2_StateChanged
// came between them.
void GL2_BeginRun(GLenum prim, GLuint flags);
// The streams start over at vertex 0 (the next buffers of the rotation); nothing may wait.
void GL2_RestartStreams(void);
// Brings the GL up to what the renderer asked for (pending batches drawn, blend and depth
// state applied) before a GL call the emulation does not handle itself.
void GL2_Sync(void);
// How the vertex data of each batch reaches the GL, by the strategy settled at start-up.
GLbitfield GL2_PersistentAccess(void);
// Writes bytes into the bound array buffer at offset through a mapping of that range.
void GL2_WriteMapped(GLintptr offset, const void *data, GLsizeiptr bytes, GLbitfield access);
// Binds an array buffer or vertex array unless the GL has it bound already.
void GL2_BindArrayBuffer(GLuint buffer);
void GL2_BindVertexArray(GLuint array);

// While the emulation makes GL calls of its own, nothing is synchronised around them.
struct GL2_Busy {
  GL2_Busy() { ++gl2wrap_context.busy; }
  ~GL2_Busy() { --gl2wrap_context.busy; }
  GL2_Busy(const GL2_Busy &) = delete;
  GL2_Busy &operator=(const GL2_Busy &) = delete;
};
