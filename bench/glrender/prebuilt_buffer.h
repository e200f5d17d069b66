// The floor the renderer's draws are measured against: the same vertices (position,
// colour, texture coordinates as 3 + 4 + 2 floats) and indices from one buffer built
// beforehand, drawn with one call on the same context and program.
#pragma once

#include <cstdint>
#include <vector>

#include "glrender/gl2_shim/gl2_shim.h"

namespace bench_gl {

// Uploads interleaved vertices and their indices once into two GL buffers, then draws them with
// one real DrawElements under the emulation's program for position, colour and texture
// coordinates. When the context requires vertex arrays, one array object records the pointers
// once; otherwise each Draw sets them again.
class PrebuiltBuffer {
 public:
  PrebuiltBuffer(const std::vector<GLfloat> &vertices, const void *indices, GLsizei count, GLenum index_type,
                 GLsizeiptr index_size)
      : count_(count), index_type_(index_type) {
    pglGenBuffersARB(2, buffers_);
    pglBindBufferARB(GL_ARRAY_BUFFER, buffers_[0]);
    pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLfloat)), vertices.data(),
                     GL_STATIC_DRAW);
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    // The index buffer's size in bytes is count times index_size: 1,000 quads give 6,000 GLuint
    // indices, or 24,000 bytes.
    pglBufferDataARB(GL_ELEMENT_ARRAY_BUFFER, count * index_size, indices, GL_STATIC_DRAW);
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    // Built now, before array_ is bound, since a program built on first use binds vertex arrays of
    // its own.
    GL2_GetProg(kFlags);
    if (GL2_Context().config.vao_mandatory) {
      pglGenVertexArrays(1, &array_);
      pglBindVertexArray(array_);
      Point();
      pglBindVertexArray(0);
    }
  }
  // The destructor deletes the GL names, so a copy would delete them twice.
  PrebuiltBuffer(const PrebuiltBuffer &) = delete;
  PrebuiltBuffer &operator=(const PrebuiltBuffer &) = delete;
  ~PrebuiltBuffer() {
    if (array_ != 0) pglDeleteVertexArrays(1, &array_);
    pglDeleteBuffersARB(2, buffers_);
  }

  GLsizei Count() const { return count_; }

  // One draw of every triangle; the caller sets blending and depth beforehand.
  void Draw() {
    GL2_Sync();
    GL2_SetProg(kFlags);
    if (array_ != 0) {
      pglBindVertexArray(array_);
    } else {
      // Disables every attribute first so that only the three that Point enables are read.
      for (GLuint i = 0; i < GL2_ATTR_MAX; ++i) pglDisableVertexAttribArrayARB(i);
      Point();
    }
    // count_ counts indices, not triangles.
    GL2_Context().real.DrawElements(GL_TRIANGLES, count_, index_type_, nullptr);
    if (array_ != 0)
      pglBindVertexArray(0);
    else
      pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  }

 private:
  static constexpr GLuint kFlags = (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_COLOR) | (1u << GL2_ATTR_TEXCOORD0);

  void Point() {
    const gl2wrap_prog_t *prog = GL2_GetProg(kFlags);
    // Each vertex is 9 floats: position at byte 0, colour at byte 12 and texture coordinates at
    // byte 28.
    const GLsizei stride = static_cast<GLsizei>(9 * sizeof(GLfloat));
    pglBindBufferARB(GL_ARRAY_BUFFER, buffers_[0]);
    // Element-array binding is vertex-array state, so binding it here lets array_ record it.
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    const uintptr_t offsets[3] = {0, 3 * sizeof(GLfloat), 7 * sizeof(GLfloat)};
    const int attrs[3] = {GL2_ATTR_POS, GL2_ATTR_COLOR, GL2_ATTR_TEXCOORD0};
    for (int i = 0; i < 3; ++i) {
      pglEnableVertexAttribArrayARB(prog->attridx[attrs[i]]);
      pglVertexAttribPointerARB(prog->attridx[attrs[i]], gl2wrap_attr_size[attrs[i]], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void *>(offsets[i]));
    }
    // The pointers keep the buffer they were given after it is unbound.
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  }

  GLuint buffers_[2] = {};
  GLuint array_ = 0;
  GLsizei count_ = 0;
  GLenum index_type_ = GL_UNSIGNED_INT;
};

}  // namespace bench_gl
