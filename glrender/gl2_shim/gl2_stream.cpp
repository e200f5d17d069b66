// The vertex stream: glBegin opens a batch in the per-attribute buffers, every vertex
// takes the current colour and texture coordinates with it, and glEnd hands the batch
// to the drawing code (gl2_draw.cpp).
#include "glrender/gl2_shim/gl2_entries.h"

#include <string.h>

const int gl2wrap_attr_size[GL2_ATTR_MAX] = {3, 4, 2, 2};
const char *const gl2wrap_attr_name[GL2_ATTR_MAX] = {"inPosition", "inColor", "inTexCoord0", "inTexCoord1"};

gl2wrap_context_t gl2wrap_context;

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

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

}  // namespace

void GL2_RestartStreams(void) {
  ctx.streams.begin = ctx.streams.end = 0;
  GL2_Busy busy;
  if (ctx.config.incremental) GL2_OrphanBuffers();
}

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
