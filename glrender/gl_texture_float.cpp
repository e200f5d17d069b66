// Texel data of half floats (TF_ARB_16BIT) or floats (TF_ARB_FLOAT). An ES context never
// converts texel types: such data goes up with its own type into storage of that type,
// or not at all. ES 3 has the half-float and float formats; ES 2 has them only through
// OES_texture_half_float and OES_texture_float, and wants the unsized format there.
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"

namespace {

bool GL_HalfFloatData(unsigned int texFlags) { return (texFlags & TF_ARB_16BIT) != 0; }

bool GL_ES3Formats() { return glConfig.version_major >= 3; }

}  // namespace

bool GL_IsFloatData(unsigned int texFlags) {
  return (texFlags & (TF_ARB_16BIT | TF_ARB_FLOAT)) != 0 && (texFlags & TF_DEPTHMAP) == 0;
}

int GL_ComponentBytes(unsigned int texFlags) {
  if (!GL_IsFloatData(texFlags)) return 1;
  return GL_HalfFloatData(texFlags) ? 2 : 4;
}

GLenum GL_TexelDataType(unsigned int texFlags) {
  if (!GL_IsFloatData(texFlags)) return GL_UNSIGNED_BYTE;
  if (!GL_HalfFloatData(texFlags)) return GL_FLOAT;
  return GL_ES3Formats() ? GL_HALF_FLOAT : GL_HALF_FLOAT_OES;
}

bool GL_CanStoreFloatData(unsigned int texFlags) {
  if (GL_ES3Formats()) return true;
  return GL_HasExtensionName(glConfig.extensions_string,
                             GL_HalfFloatData(texFlags) ? "GL_OES_texture_half_float" : "GL_OES_texture_float");
}

GLenum GL_FloatStorageFormat(GLenum layout, unsigned int texFlags) {
  const bool half = GL_HalfFloatData(texFlags);
  if (layout == GL_RGB) return half ? GL_RGB16F : GL_RGB32F;
  return half ? GL_RGBA16F : GL_RGBA32F;
}

GLint GL_TexImageInternalFormat(const gl_texture_t *tex) {
  if (GL_IsFloatData(tex->flags) && !GL_ES3Formats()) return static_cast<GLint>(GL_UnsizedFormat(tex->format));
  return tex->format;
}
