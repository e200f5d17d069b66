// Texture uploads as ES takes them: formats it lacks become the data's own, RGBA pixels
// meant to be stored opaque are made so, and clamping it lacks becomes edge clamping.
#include "glrender/gl2_shim/gl2_entries.h"

#include <string.h>

namespace {

// The emulation's one object, under a short name.
gl2wrap_context_t &ctx = gl2wrap_context;

}  // namespace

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
