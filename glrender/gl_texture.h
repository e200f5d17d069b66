// The renderer's textures: the table of records known by texture number, their sampler
// state, the pixel work done before data reaches GL (resampling, mip levels, transparent
// texel fill, conversion to what an ES context accepts), the upload itself, and the ways
// a texture comes into being.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "engine/image.h"
#include "glrender/r_local.h"

// Formats the common vocabulary does not name.
#define GL_LUMINANCE16F_ARB 0x881E
#define GL_LUMINANCE32F_ARB 0x8818
#define GL_LUMINANCE_ALPHA16F_ARB 0x881F
#define GL_LUMINANCE_ALPHA32F_ARB 0x8819
#define GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI 0x8837
#define GL_COMPRESSED_RGBA_BPTC_SRGB 0x8E8D
#define GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT 0x8E8E
#define GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT 0x8E8F

#define TEXTURES_HASH_SIZE 2048
#define MAX_TEXTURE_NAME 256     // 255 characters and the terminator
#define MAX_RESAMPLE_WIDTH 4096  // entries of the resampler's column tables

// Custom encodings shown by texturelist.
#define DXT_ENCODE_COLOR_YCoCg 0x1A01
#define DXT_ENCODE_NORMAL_AG_ORTHO 0x1A05
#define DXT_ENCODE_NORMAL_AG_STEREO 0x1A06
#define DXT_ENCODE_NORMAL_AG_PARABOLOID 0x1A07
#define DXT_ENCODE_NORMAL_AG_QUARTIC 0x1A08
#define DXT_ENCODE_NORMAL_AG_AZIMUTHAL 0x1A09

struct gl_texture_s {
  char name[MAX_TEXTURE_NAME];    // empty in a free slot
  uint16_t srcWidth, srcHeight;   // as the image was given
  uint16_t width, height, depth;  // GL storage
  uint8_t numMips;                // levels per face
  GLenum target;                  // 0 until an upload decides it
  GLuint texnum;                  // GL name; 0 marks the slot free
  GLint format;                   // internal format of the storage
  GLint encode;
  texFlags_t flags;
  rgba_t fogParams;
  rgbdata_t *original;  // kept source (TF_KEEP_SOURCE), freed with FS_FreeImage
  size_t size;          // bytes of GL storage
  float xscale, yscale;
  uint32_t hashValue;
  struct gl_texture_s *nextHash;
};

extern gl_texture_t gl_textures[MAX_TEXTURES];
extern int gl_numTextures;  // one past the highest slot handed out since start-up

// ---------------------------------------------------------------------------------
// Texture table (gl_texture.cpp)

uint32_t COM_HashKey(const char *name, uint32_t hashSize);
qboolean GL_CheckTexName(const char *name);
// The record of a name, ignoring case; null if none.
gl_texture_t *GL_TextureForName(const char *name);
gl_texture_t *GL_AllocTexture(const char *name, texFlags_t flags);  // null when the table is full
void GL_DeleteTexture(gl_texture_t *tex);
const char *GL_TargetToString(GLenum target);
void R_TextureList_f(void);

// ---------------------------------------------------------------------------------
// Sampling parameters (gl_texture_params.cpp)

void GL_ApplyTextureParams(gl_texture_t *tex);
void GL_UpdateTextureParams(int texnum);

// ---------------------------------------------------------------------------------
// Pixel work (gl_image_resample.cpp)

// outWidth above MAX_RESAMPLE_WIDTH, or a null source, gives null.
byte *GL_ResampleTexture(const byte *source, int inWidth, int inHeight, int outWidth, int outHeight,
                         qboolean isNormalMap);
void GL_BuildMipMap(byte *data, int width, int height, int depth, int flags);
void GL_FillTransparentTexels(byte *data, int width, int height);
// Converts width x height texels of a raw kind into the layout of an unsized ES format
// (GL_RGBA, GL_RGB, GL_LUMINANCE or GL_LUMINANCE_ALPHA); alpha becomes 255 unless
// keepAlpha. The result lives in a scratch buffer until the next conversion; null when
// the kind cannot be read.
byte *GL_ConvertPixels(const byte *data, pixformat_t kind, int width, int height, GLenum esFormat, qboolean keepAlpha);
// RGB copies of RGBA texels whose components are componentBytes wide each (the alpha of
// an image that has none goes); in the conversion's scratch buffer, valid until the
// next conversion. Null for no data.
byte *GL_DropAlpha(const byte *data, size_t texels, int componentBytes);
// An RGBA copy of width x height texels of a raw kind, in a work buffer of its own that
// mip building may overwrite; valid until the next call. Null for an unreadable kind.
byte *GL_MakeRGBAWorkCopy(const byte *data, pixformat_t kind, int width, int height, int depth);
// Bytes per texel of an uncompressed kind (3..7 and the indexed kinds), 0 otherwise.
int GL_RawTexelSize(pixformat_t kind);
// Frees the scratch buffers; called before the temporary pool goes away.
void GL_FreeImageScratch(void);

// ---------------------------------------------------------------------------------
// Float texel data (gl_texture_float.cpp)

// TF_ARB_16BIT or TF_ARB_FLOAT on a colour texture: its data are half floats or floats.
bool GL_IsFloatData(unsigned int texFlags);
// Bytes of one texel component: 2 for half floats, 4 for floats, else 1.
int GL_ComponentBytes(unsigned int texFlags);
// The GL type of the data given with these flags.
GLenum GL_TexelDataType(unsigned int texFlags);
// Whether the context stores float data of these flags.
bool GL_CanStoreFloatData(unsigned int texFlags);
// The float storage of an unsized layout (GL_RGB or GL_RGBA).
GLenum GL_FloatStorageFormat(GLenum layout, unsigned int texFlags);
// The internal format handed to glTexImage: the record's own, or its unsized layout where
// the context knows only unsized float storage.
GLint GL_TexImageInternalFormat(const gl_texture_t *tex);

// ---------------------------------------------------------------------------------
// Upload (gl_texture_upload.cpp)

// The engine's image processing may hand back another image in *pic; the caller then
// owns that one instead.
void GL_ProcessImage(gl_texture_t *tex, rgbdata_t **pic);
qboolean GL_UploadTexture(gl_texture_t *tex, rgbdata_t *pic);
void GL_SetTextureDimensions(gl_texture_t *tex, int width, int height, int depth);
size_t GL_CalcTextureSize(GLenum format, int width, int height, int depth);
void GL_CheckTexImageError(gl_texture_t *tex);
// The unsized ES format that stores an internal format.
GLenum GL_UnsizedFormat(GLint format);
// Drains errors pending from earlier calls, so a check after an upload blames only it.
void GL_DrainErrors(void);

// ---------------------------------------------------------------------------------
// Creation (gl_texture_load.cpp)

// True when the replacement file exists; out holds its path.
qboolean R_SearchForTextureReplacement(char *out, size_t size, const char *modelname, const char *textureName);
void R_TextureReplacementReport(const char *modelname, int texnum, const char *path);
