// Upload of a decoded image into a texture record: the flags the image brings, the GL
// target, the storage size, the internal format, then every face and level, with the
// mip chain built here when the image brings none.
//
// The context is OpenGL ES: the internal format of a level must match the data given,
// and only the unsized formats are known. So the storage format is chosen from the data
// (RGBA, RGB or luminance), blue-first data is swapped on the CPU, an image without alpha
// is stored opaque, and the record keeps the format and size that really went up. Half
// floats and floats go up with their own type into float storage where the context has
// it, and are refused where it has not; their bytes are never read as byte texels.
#include <algorithm>
#include <cstring>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "public/float_to_int.h"

namespace {

// Host feature bit: no colour fill of fully transparent texels.
constexpr unsigned int ENGINE_NO_TRANSPARENT_FILL = 0x2;

// The engine's feature word. The host record that carries it is not part of the tables
// this renderer is given, so no feature is taken as set.
unsigned int R_HostFeatures() { return 0; }

// This rests on the compressed kinds lying contiguously from PF_DXT1 to PF_KTX2_RAW in
// pixformat_t.
bool GL_IsCompressedKind(int kind) { return kind >= PF_DXT1 && kind <= PF_KTX2_RAW; }

void GL_ReportUnsupported(gl_texture_t *tex) {
  // A target of 0 is how every failing upload path marks the record as unusable.
  tex->target = 0;
  gEngfuncs.Con_DPrintf("^1Error: ^7%s: %s is not supported by your hardware\n", "GL_UploadTexture", tex->name);
}

bool GL_SetTextureTarget(gl_texture_t *tex, const rgbdata_t *pic) {
  // The order matters. The cube map flag wins, then multilayer, then a 3D volume when all three
  // sides exceed 1, then rectangle (falling back to 2D), then multisample. For example, a 64x64x8
  // image with no flags becomes GL_TEXTURE_3D, while 64x64x1 becomes GL_TEXTURE_2D.
  if ((pic->flags & IMAGE_CUBEMAP) != 0) {
    tex->target = GL_Support(GL_TEXTURE_CUBEMAP_EXT) ? GL_TEXTURE_CUBE_MAP : 0;
  } else if ((pic->flags & IMAGE_MULTILAYER) != 0) {
    tex->target = GL_Support(GL_TEXTURE_ARRAY_EXT) ? GL_TEXTURE_2D_ARRAY : 0;
  } else if (pic->width > 1 && pic->height > 1 && pic->depth > 1) {
    tex->target = GL_Support(GL_TEXTURE_3D_EXT) ? GL_TEXTURE_3D : 0;
  } else if ((tex->flags & TF_RECTANGLE) != 0) {
    tex->target = GL_Support(GL_TEXTURE_2D_RECT_EXT) ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D;
  } else if ((tex->flags & TF_MULTISAMPLE) != 0) {
    tex->target = GL_TEXTURE_2D_MULTISAMPLE;
  } else {
    tex->target = GL_TEXTURE_2D;
  }

  bool supported = tex->target != 0;
  // Depth maps need depth texture support, and depth cube maps also need GPU shader4.
  if ((tex->flags & TF_DEPTHMAP) != 0) {
    if (!GL_Support(GL_DEPTH_TEXTURE)) supported = false;
    if (tex->target == GL_TEXTURE_CUBE_MAP && !GL_Support(GL_EXT_GPU_SHADER4)) supported = false;
  }
  if (tex->target == GL_TEXTURE_2D_MULTISAMPLE && !GL_Support(GL_TEXTURE_MULTISAMPLE)) supported = false;
  // The entry points of the other targets are never loaded on this renderer.
  if ((tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_2D_ARRAY) && pglTexImage3D == nullptr)
    supported = false;
  if (tex->target == GL_TEXTURE_2D_MULTISAMPLE && pglTexImage2DMultisample == nullptr) supported = false;
  if (GL_IsCompressedKind(pic->type) && pglCompressedTexImage2D == nullptr) supported = false;

  if (!supported) {
    GL_ReportUnsupported(tex);
    return false;
  }
  return true;
}

void GL_SetTextureFormat(gl_texture_t *tex, pixformat_t kind, unsigned int imageFlags) {
  const bool alpha = (imageFlags & IMAGE_HAS_ALPHA) != 0;
  const bool color = (imageFlags & IMAGE_HAS_COLOR) != 0;
  // Without global state the desktop depth counts as 32 bits.
  const int bits = gpGlobals != nullptr ? gpGlobals->desktopBitsPixel : 32;

  switch (kind) {
    case PF_DXT1:
      tex->format = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
      return;
    case PF_DXT3:
      tex->format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
      return;
    case PF_DXT5:
      tex->format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
      return;
    case PF_ATI2:
      tex->format = GL_COMPRESSED_RED_GREEN_RGTC2_EXT;
      return;
    case PF_BC6H_SIGNED:
      tex->format = GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT;
      return;
    case PF_BC6H_UNSIGNED:
      tex->format = GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT;
      return;
    case PF_BC7_UNORM:
    case PF_BC7_SRGB:
      tex->format = GL_COMPRESSED_RGBA_BPTC_UNORM;
      return;
    case PF_BC4_SIGNED:
    case PF_BC4_UNSIGNED:
    case PF_BC5_SIGNED:
    case PF_BC5_UNSIGNED:
    // These kinds leave tex->format as it was.
    case PF_KTX2_RAW:
      return;
    default:
      break;
  }

  // For depth maps, 16-bit comes first, then 32-bit float where supported, with 24-bit as the
  // fallback.
  if ((tex->flags & TF_DEPTHMAP) != 0) {
    if ((tex->flags & TF_ARB_16BIT) != 0)
      tex->format = GL_DEPTH_COMPONENT16;
    else if ((tex->flags & TF_ARB_FLOAT) != 0 && GL_Support(GL_ARB_DEPTH_FLOAT_EXT))
      tex->format = GL_DEPTH_COMPONENT32F;
    else
      tex->format = GL_DEPTH_COMPONENT24;
    return;
  }

  if ((tex->flags & (TF_ARB_16BIT | TF_ARB_FLOAT)) != 0 && GL_Support(GL_ARB_TEXTURE_FLOAT_EXT)) {
    // Half precision is chosen either by flag or by a 16-bit desktop. For example, TF_ARB_FLOAT
    // with colour and alpha gives GL_RGBA32F on a 32-bit desktop and GL_RGBA16F on a 16-bit one.
    const bool half = (tex->flags & TF_ARB_16BIT) != 0 || bits == 16;
    if (!color)
      tex->format = alpha ? (half ? GL_RG16F : GL_RG32F) : (half ? GL_LUMINANCE16F_ARB : GL_LUMINANCE32F_ARB);
    else if (alpha)
      tex->format = half ? GL_RGBA16F : GL_RGBA32F;
    else
      tex->format = half ? GL_RGB16F : GL_RGB32F;
    return;
  }

  if (color) {
    if (bits == 16)
      tex->format = alpha ? GL_RGBA4 : GL_RGB5;
    else if (bits == 32)
      tex->format = alpha ? GL_RGBA8 : GL_RGB8;
    else
      tex->format = alpha ? GL_RGBA : GL_RGB;
  } else {
    // Colourless images become luminance-alpha when they carry alpha. Otherwise they become
    // intensity for alpha-contrast textures, or luminance.
    if (alpha)
      tex->format = GL_LUMINANCE8_ALPHA8;
    else
      tex->format = (tex->flags & TF_ALPHACONTRAST) != 0 ? GL_INTENSITY8 : GL_LUMINANCE8;
  }
}

// Only these formats may be kept for an already uploaded record, since on ES they match the data
// given later.
bool GL_IsUnsizedESFormat(GLint format) {
  return format == GL_RGBA || format == GL_RGB || format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA;
}

// The storage format the data asks for on ES; without data the unsized form of the
// format chosen above.
GLenum GL_ChooseStorageFormat(const gl_texture_t *tex, pixformat_t kind, bool hasData) {
  if (!hasData) return GL_UnsizedFormat(tex->format);
  // BGR data maps to GL_RGB because conversion swaps it to RGB before upload; anything not listed
  // goes up as RGBA.
  switch (kind) {
    case PF_RGB_24:
    case PF_BGR_24:
      return GL_RGB;
    case PF_LUMINANCE:
      return GL_LUMINANCE;
    default:
      return GL_RGBA;
  }
}

int GL_CalcMipmapCount(const gl_texture_t *tex, bool haveBuffer) {
  // With data, the count is the number of halvings of the longer side plus one. For example,
  // 256x64 halves 8 times, giving 9 levels, and 300x1 goes 150, 75, 37, 18, 9, 4, 2, 1, also
  // giving 9 levels.
  if (!haveBuffer || tex->target == GL_TEXTURE_3D || (tex->flags & TF_NOMIPMAP) != 0) return 1;
  int size = tex->width > tex->height ? tex->width : tex->height;
  int levels = 1;
  while (size > 1) {
    size >>= 1;
    ++levels;
  }
  return levels;
}

int GL_CalcTextureSamples(void) {
  const int samples = Q_TruncateToInt(gEngfuncs.pfnGetCvarFloat("gl_msaa_samples"));
  // Any other sample count, such as 6 or 0, falls back to 1.
  return (samples == 2 || samples == 4 || samples == 8 || samples == 16) ? samples : 1;
}

GLenum GL_FaceTarget(const gl_texture_t *tex, int face) {
  // Cube faces 0 to 5 are addressed from POSITIVE_X in GL's face order.
  return tex->target == GL_TEXTURE_CUBE_MAP ? static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : tex->target;
}

// One uncompressed level to GL. The data is in the given raw kind; byte data is brought
// into the record's storage format first when the two differ, float data goes up as it
// is (less an alpha the image does not have).
void GL_TextureImageRAW(gl_texture_t *tex, int face, int level, int width, int height, int depth, pixformat_t kind,
                        const byte *data) {
  // Once a record has been uploaded, new data replaces the texels in the existing storage. Without
  // data, storage is always allocated, with null pixels.
  const bool subImage = data != nullptr && (tex->flags & TF_IMG_UPLOADED) != 0;
  const bool floatData = GL_IsFloatData(tex->flags);
  GLenum format = static_cast<GLenum>(tex->format);
  // The format parameter describes the data passed. Depth maps pass DEPTH_COMPONENT, floats pass
  // the unsized form of their float storage, and byte data passes the record's own storage format.
  if ((tex->flags & TF_DEPTHMAP) != 0)
    format = GL_DEPTH_COMPONENT;
  else if (floatData)
    format = GL_UnsizedFormat(tex->format);
  const GLint internalFormat = GL_TexImageInternalFormat(tex);
  const bool keepAlpha = (tex->flags & TF_HAS_ALPHA) != 0;

  const byte *pixels = data;
  if (data != nullptr && (tex->flags & TF_DEPTHMAP) == 0) {
    if (floatData) {
      // Float data into RGB storage loses its fourth component, because floats are never run
      // through the byte conversion.
      if (kind == PF_RGBA_32 && format == GL_RGB)
        pixels = GL_DropAlpha(data, static_cast<size_t>(width) * height * depth, GL_ComponentBytes(tex->flags));
    } else {
      // Data goes up as it is only when its layout equals the storage. BGR data, or RGBA data
      // without TF_HAS_ALPHA, is converted first. The slices are passed as one image height*depth
      // rows tall.
      const bool direct = (kind == PF_RGBA_32 && format == GL_RGBA && keepAlpha) ||
                          (kind == PF_RGB_24 && format == GL_RGB) || (kind == PF_LUMINANCE && format == GL_LUMINANCE);
      if (!direct) pixels = GL_ConvertPixels(data, kind, width, height * depth, format, keepAlpha);
    }
    // A failed conversion skips the GL call for this level.
    if (pixels == nullptr) return;
  }

  const GLenum type = GL_TexelDataType(tex->flags);
  switch (tex->target) {
    case GL_TEXTURE_3D:
    case GL_TEXTURE_2D_ARRAY:
      if (subImage && pglTexSubImage3D != nullptr)
        pglTexSubImage3D(tex->target, level, 0, 0, 0, width, height, depth, format, type, pixels);
      else if (pglTexImage3D != nullptr)
        pglTexImage3D(tex->target, level, internalFormat, width, height, depth, 0, format, type, pixels);
      break;
    case GL_TEXTURE_2D_MULTISAMPLE:
      if (pglTexImage2DMultisample != nullptr)
        pglTexImage2DMultisample(tex->target, GL_CalcTextureSamples(), tex->format, width, height, GL_TRUE);
      break;
    default:
      if (subImage)
        pglTexSubImage2D(GL_FaceTarget(tex, face), level, 0, 0, width, height, format, type, pixels);
      else
        pglTexImage2D(GL_FaceTarget(tex, face), level, internalFormat, width, height, 0, format, type, pixels);
      break;
  }
}

void GL_TextureImageCompressed(gl_texture_t *tex, int face, int level, int width, int height, int depth,
                               pixformat_t kind, const byte *data) {
  // Compressed levels are always allocated anew, never sub-image updated. Their byte count comes
  // from the engine's image size rule.
  const size_t bytes = gEngfuncs.Image_CalcImageSize(kind, width, height, depth);
  if (tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_2D_ARRAY) {
    if (pglCompressedTexImage3D != nullptr)
      pglCompressedTexImage3D(tex->target, level, tex->format, width, height, depth, 0, static_cast<GLsizei>(bytes),
                              data);
  } else if (pglCompressedTexImage2D != nullptr) {
    pglCompressedTexImage2D(GL_FaceTarget(tex, face), level, tex->format, width, height, 0, static_cast<GLsizei>(bytes),
                            data);
  }
}

// The bytes one level of the image holds in its own kind, with components as wide as the
// texture's flags say.
size_t GL_LevelBytes(const gl_texture_t *tex, pixformat_t kind, int width, int height, int depth) {
  // A kind with no raw texel size, such as a compressed one, uses the engine's size rule instead.
  // For example, with a raw size of 4 and 2-byte components, a 4x4 level is 128 bytes.
  const int texel = GL_RawTexelSize(kind) * GL_ComponentBytes(tex->flags);
  if (texel != 0) return static_cast<size_t>(width) * height * (depth < 1 ? 1 : depth) * texel;
  return gEngfuncs.Image_CalcImageSize(kind, width, height, depth);
}

// Float data goes up unconverted: the context needs storage of its type, and the data
// must be RGBA or RGB texels already (or none at all).
bool GL_FloatDataFits(const gl_texture_t *tex, const rgbdata_t *pic) {
  if (!GL_CanStoreFloatData(tex->flags)) return false;
  // Float data must already be RGBA or RGB texels, or be absent, because it is never converted.
  return pic->buffer == nullptr || pic->type == PF_RGBA_32 || pic->type == PF_RGB_24;
}

void GL_ReportOverflow(const gl_texture_t *tex) {
  gEngfuncs.Host_Error("%s: %s image buffer overflow\n", "GL_UploadTexture", tex->name);
}

// Error checks run only when the cvar asks for them and glGetError was loaded.
bool GL_CheckErrorsWanted() { return gl_check_errors.value != 0.0f && pglGetError != nullptr; }

}  // namespace

// Sized formats map to their base format. For example, GL_RGB16F gives GL_RGB and GL_INTENSITY8
// gives GL_LUMINANCE. Every unlisted format, depth formats included, gives GL_RGBA.
GLenum GL_UnsizedFormat(GLint format) {
  switch (format) {
    case GL_RGB:
    case GL_RGB5:
    case GL_RGB8:
    case GL_RGB16F:
    case GL_RGB32F:
      return GL_RGB;
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
    case GL_INTENSITY8:
      return GL_LUMINANCE;
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
      return GL_LUMINANCE_ALPHA;
    default:
      return GL_RGBA;
  }
}

void GL_DrainErrors(void) {
  // Emptying the queue before the upload lets the check after each level report only errors the
  // upload itself raised.
  if (pglGetError == nullptr) return;
  // A lost context answers every call with an error; the walk is bounded.
  for (int i = 0; i < 64 && pglGetError() != GL_NO_ERROR; ++i) {
  }
}

size_t GL_CalcTextureSize(GLenum format, int width, int height, int depth) {
  // t counts texels and b counts 4x4 blocks rounded up, with depth taken as at least 1. For
  // example, a 10x6 DXT5 level has 3x2 blocks, which is 96 bytes. GL_RGB5 counts 1.5 bytes per
  // texel, so 10x6 gives 90.
  const size_t t = static_cast<size_t>(width) * height * (depth < 1 ? 1 : depth);
  const size_t b = static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * (depth < 1 ? 1 : depth);
  switch (format) {
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
    case GL_INTENSITY:
    case GL_INTENSITY8:
    case GL_R8:
      return t;
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
    case GL_RGBA4:
    case GL_DEPTH_COMPONENT16:
    case GL_R16:
    case GL_RG8:
    case GL_R16F:
    case GL_LUMINANCE16F_ARB:
      return 2 * t;
    case GL_RGB:
    case GL_RGB8:
    case GL_DEPTH_COMPONENT24:
      return 3 * t;
    case GL_RGB5:
      return (3 * t) >> 1;
    case GL_RGBA:
    case GL_RGBA8:
    case GL_RG16:
    case GL_R32F:
    case GL_RG16F:
    case GL_LUMINANCE32F_ARB:
    case GL_LUMINANCE_ALPHA16F_ARB:
    case GL_DEPTH_COMPONENT32F:
      return 4 * t;
    case GL_RGB16F:
      return 6 * t;
    case GL_RG32F:
    case GL_LUMINANCE_ALPHA32F_ARB:
    case GL_RGBA16F:
      return 8 * t;
    case GL_RGB32F:
      return 12 * t;
    case GL_RGBA32F:
      return 16 * t;
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
      return 8 * b;
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
    case GL_COMPRESSED_LUMINANCE_ALPHA:
    case GL_COMPRESSED_LUMINANCE_ALPHA_3DC_ATI:
    case GL_COMPRESSED_RED_GREEN_RGTC2_EXT:
    case GL_COMPRESSED_RGBA_BPTC_UNORM:
    case GL_COMPRESSED_RGBA_BPTC_SRGB:
    case GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT:
    case GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT:
      return 16 * b;
    default:
      // The zero returned for an unknown format is what the upload treats as failure.
      gEngfuncs.Host_Error("%s: bad texture internal format (%u)\n", "GL_CalcTextureSize", format);
      return 0;
  }
}

void GL_SetTextureDimensions(gl_texture_t *tex, int width, int height, int depth) {
  // The source size is kept before any rounding or limit changes it.
  tex->srcWidth = static_cast<uint16_t>(width);
  tex->srcHeight = static_cast<uint16_t>(height);

  if (!GL_Support(GL_ARB_TEXTURE_NPOT_EXT)) {
    // Past 30 the shift leaves nothing of any int size; a larger one would be undefined.
    const int step = std::min(Q_TruncateToInt(gl_round_down.value), 31);
    auto round = [step](int value) {
      int pot = 1;
      while (pot < value) pot <<= 1;
      // Each side first rounds up to a power of two. It then steps back down when gl_round_down
      // allows: a step of 0 or less never, 1 always, otherwise when the gap to the power exceeds
      // pot>>step. With step 2, 300 has a gap of 212 to 512, which exceeds 128, so it becomes 256.
      // 400 has a gap of 112, so it stays at 512.
      if (value < pot && step > 0 && (step == 1 || (pot - value) > (step > 30 ? 0 : pot >> step))) pot >>= 1;
      return pot;
    };
    width = round(width);
    height = round(height);
  }

  int maxSize = 0, maxDepth = 1;
  switch (tex->target) {
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_2D_MULTISAMPLE:
      maxSize = glConfig.max_2d_texture_size;
      break;
    case GL_TEXTURE_2D_ARRAY:
      maxSize = glConfig.max_2d_texture_size;
      maxDepth = glConfig.max_2d_texture_layers;
      break;
    case GL_TEXTURE_RECTANGLE:
      maxSize = glConfig.max_2d_rectangle_size;
      break;
    case GL_TEXTURE_CUBE_MAP:
      maxSize = glConfig.max_cubemap_size;
      break;
    case GL_TEXTURE_3D:
      maxSize = maxDepth = glConfig.max_3d_texture_size;
      break;
    // An unknown target leaves maxSize at 0, so no limit is applied.
    default:
      Assert(false);
      break;
  }

  if (maxSize > 0) {
    if (maxDepth < 1) maxDepth = 1;
    // Sides are halved together until they fit, which keeps the aspect ratio. For example,
    // 4096x1024 under a limit of 2048 becomes 2048x512. The breaks end the loop for 1D and 2D
    // targets once their sides fit. Otherwise a depth above maxDepth, which those targets never
    // halve, would keep the loop running.
    while ((width > maxSize || height > maxSize || depth > maxDepth) && (width > 1 || height > 1 || depth > 1)) {
      if (tex->target == GL_TEXTURE_1D) {
        if (width <= maxSize) break;
        width >>= 1;
      } else if (tex->target == GL_TEXTURE_3D || tex->target == GL_TEXTURE_2D_ARRAY) {
        width >>= 1;
        height >>= 1;
        depth >>= 1;
      } else {
        if (width <= maxSize && height <= maxSize) break;
        width >>= 1;
        height >>= 1;
      }
      if (width < 1) width = 1;
      if (height < 1) height = 1;
      if (depth < 1) depth = 1;
    }
  }

  tex->width = static_cast<uint16_t>(width < 1 ? 1 : width);
  tex->height = static_cast<uint16_t>(height < 1 ? 1 : height);
  tex->depth = static_cast<uint16_t>(depth < 1 ? 1 : depth);
}

void GL_ProcessImage(gl_texture_t *tex, rgbdata_t **picPointer) {
  rgbdata_t *pic = *picPointer;
  unsigned int texFlags = tex->flags;

  // Image flags become texture flags here, before the format is chosen from them.
  if ((texFlags & TF_FORCE_COLOR) != 0) pic->flags |= IMAGE_HAS_COLOR;
  if ((pic->flags & IMAGE_HAS_ALPHA) != 0) texFlags |= TF_HAS_ALPHA;
  if ((pic->flags & IMAGE_PREMULTIPLIED) != 0) texFlags |= TF_PREMULTIPLIED;
  tex->encode = pic->encode;

  if (GL_IsCompressedKind(pic->type)) {
    // Compressed images are not processed. Without their own mips they stay unmipped, since no
    // chain can be built from block data.
    if (pic->numMips == 0) texFlags |= TF_NOMIPMAP;
    texFlags &= ~TF_KEEP_SOURCE;
    tex->flags = static_cast<texFlags_t>(texFlags);
    return;
  }

  if ((pic->flags & IMAGE_HAS_LUMA) != 0) texFlags |= TF_HAS_LUMA;
  if ((pic->flags & IMAGE_QUAKEPAL) != 0) texFlags |= TF_QUAKEPAL;

  unsigned int lumaRequest = 0;
  // TF_MAKELUMA is consumed, so the luma request is passed to the processing step only once.
  if ((texFlags & TF_MAKELUMA) != 0) {
    texFlags &= ~TF_MAKELUMA;
    lumaRequest = IMAGE_MAKE_LUMA;
  }
  tex->flags = static_cast<texFlags_t>(texFlags);

  // The source copy is made only once, before the first upload, and only when none is held yet.
  if ((texFlags & TF_KEEP_SOURCE) != 0 && (texFlags & TF_IMG_UPLOADED) == 0 && tex->original == nullptr)
    tex->original = gEngfuncs.FS_CopyImage(pic);

  unsigned int processFlags = lumaRequest;
  if (pic->type == PF_INDEXED_24 || pic->type == PF_INDEXED_32) processFlags |= IMAGE_FORCE_RGBA;

  if (pic->buffer != nullptr) {
    gEngfuncs.Image_Process(picPointer, 0, 0, processFlags, 0.0f);
    // Processing may replace the image, so the pointer is read again.
    pic = *picPointer;

    if (pic != nullptr && (pic->flags & IMAGE_PLAYERDECAL) != 0 && pic->type == PF_RGBA_32 &&
        (pic->flags & IMAGE_HAS_ALPHA) != 0 && (pic->flags & (IMAGE_COLORINDEX | IMAGE_PREMULTIPLIED)) == 0 &&
        pic->buffer != nullptr) {
      const size_t count = static_cast<size_t>(pic->width) * pic->height;
      // The walk is bounded by the buffer size rounded down to whole texels.
      const size_t bytes = count * 4 <= pic->size ? count * 4 : pic->size - pic->size % 4;
      for (size_t i = 0; i < bytes; i += 4) {
        const int a = pic->buffer[i + 3];
        // Each colour channel is scaled by alpha with rounding. For example, 200 at alpha 128
        // gives (25600+127)/255 = 100. The premultiplied mark added below keeps a second pass from
        // scaling again.
        for (int k = 0; k < 3; ++k) pic->buffer[i + k] = static_cast<byte>((pic->buffer[i + k] * a + 127) / 255);
      }
      pic->flags |= IMAGE_PREMULTIPLIED;
      tex->flags = static_cast<texFlags_t>(tex->flags | TF_PREMULTIPLIED);
    }
  }

  // Dropping the colour mark makes the format choice take the luminance path.
  if (pic != nullptr && (tex->flags & TF_LUMINANCE) != 0) pic->flags &= ~IMAGE_HAS_COLOR;
}

void GL_CheckTexImageError(gl_texture_t *tex) {
  if (pglGetError == nullptr) return;
  // Only the first pending error is read and reported.
  const GLenum error = pglGetError();
  if (error == GL_NO_ERROR) return;
  gEngfuncs.Con_Printf(S_OPENGL_ERROR "%s while uploading %s [%s]\n", GL_ErrorName(error), tex->name,
                       GL_TargetToString(tex->target));
}

qboolean GL_UploadTexture(gl_texture_t *tex, rgbdata_t *pic) {
  // Without an initialised window the call reports success and touches no GL state.
  if (!glw_state.initialized) return true;
  if (tex == nullptr || pic == nullptr) return false;

  if (pic->depth < 1) pic->depth = 1;
  if (pic->numMips < 1) pic->numMips = 1;
  tex->numMips = 0;

  if (!GL_SetTextureTarget(tex, pic)) return false;

  // The BC6H to BC7 range of kinds needs BPTC support.
  if (pic->type >= PF_BC6H_SIGNED && pic->type <= PF_BC7_SRGB && !GL_Support(GL_ARB_TEXTURE_COMPRESSION_BPTC)) {
    gEngfuncs.Con_DPrintf("^1Error: ^7%s: BC6H/BC7 compression formats is not supported by your hardware\n",
                          "GL_UploadTexture");
    tex->target = 0;
    return false;
  }

  const bool compressed = GL_IsCompressedKind(pic->type);
  const bool floatData = !compressed && GL_IsFloatData(tex->flags);
  if ((!compressed && GL_RawTexelSize(pic->type) == 0) || (floatData && !GL_FloatDataFits(tex, pic))) {
    GL_ReportUnsupported(tex);
    return false;
  }

  GL_SetTextureDimensions(tex, pic->width, pic->height, pic->depth);
  // Resampling and mip building work on byte texels: float data must fit as it is, and
  // its levels come from the image or not at all.
  if (floatData && pic->buffer != nullptr && (tex->width != pic->width || tex->height != pic->height)) {
    GL_ReportUnsupported(tex);
    return false;
  }
  // Float images with one level stay unmipped, because the chain is built only from byte texels.
  if (floatData && pic->numMips <= 1) tex->flags = static_cast<texFlags_t>(tex->flags | TF_NOMIPMAP);
  // The format is saved before it is chosen again, so a re-upload can keep its ES storage format.
  const GLint storedFormat = tex->format;
  GL_SetTextureFormat(tex, pic->type, pic->flags);
  memcpy(tex->fogParams, pic->fogParams, sizeof(tex->fogParams));

  // This is only a report. For example, a 3x5 image has 15 texels, which is not a multiple of 4.
  if ((static_cast<int>(pic->width) * pic->height) % 4 != 0)
    gEngfuncs.Con_Reportf("%s: %s s&3 [%d x %d]\n", "GL_UploadTexture", tex->name, pic->width, pic->height);

  // The size check runs on the sized format before the ES storage format replaces it, so an
  // unknown format fails here.
  if (GL_CalcTextureSize(tex->format, tex->width, tex->height, tex->depth) == 0) {
    tex->target = 0;
    return false;
  }

  // Storage on ES takes the format of its data; an existing storage keeps its own, which
  // later data is converted to.
  if (floatData) {
    // Float storage is RGB when the data is RGB or the texture has no alpha.
    const bool rgb = pic->type == PF_RGB_24 || (tex->flags & TF_HAS_ALPHA) == 0;
    tex->format = static_cast<GLint>(GL_FloatStorageFormat(rgb ? GL_RGB : GL_RGBA, tex->flags));
  } else if (!compressed) {
    if ((tex->flags & TF_IMG_UPLOADED) != 0 && GL_IsUnsizedESFormat(storedFormat))
      tex->format = storedFormat;
    else
      tex->format = static_cast<GLint>(GL_ChooseStorageFormat(tex, pic->type, pic->buffer != nullptr));
  }
  tex->size = 0;

  pglBindTexture(tex->target, tex->texnum);
  // The state cache is updated for the active unit, clamped to 0 when out of range, so later binds
  // see this binding.
  const int unit = glState.activeTMU >= 0 && glState.activeTMU < MAX_TEXTURE_UNITS ? glState.activeTMU : 0;
  glState.currentTextures[unit] = static_cast<GLint>(tex->texnum);
  glState.currentTexturesIndex[unit] = static_cast<GLint>(tex - gl_textures);

  // Rows of any byte width are read as they are.
  pglPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  const bool checkErrors = GL_CheckErrorsWanted();
  if (checkErrors) GL_DrainErrors();

  // A cube map's buffer holds the six faces one after another.
  const int faces = (pic->flags & IMAGE_CUBEMAP) != 0 ? 6 : 1;
  const byte *buf = pic->buffer;
  const byte *bufend = pic->buffer != nullptr ? pic->buffer + pic->size : nullptr;
  int levelsDone = 0;

  for (int face = 0; face < faces; ++face) {
    if (buf != nullptr && buf >= bufend) {
      GL_ReportOverflow(tex);
      tex->target = 0;
      return false;
    }

    // When the image brings its own levels, each level halves with a floor of 1, and depth halves
    // only for 3D. For example, 64x16 with 7 levels ends at 2x1 and then 1x1. Each level's bytes
    // are checked against what is left of the buffer before upload.
    if (compressed || pic->numMips > 1) {
      for (int level = 0; level < pic->numMips; ++level) {
        const int w = pic->width >> level > 0 ? pic->width >> level : 1;
        const int h = pic->height >> level > 0 ? pic->height >> level : 1;
        int d = pic->depth;
        if (tex->target == GL_TEXTURE_3D) d = d >> level > 0 ? d >> level : 1;
        const size_t bytes = GL_LevelBytes(tex, pic->type, w, h, d);
        if (buf != nullptr && (bytes > static_cast<size_t>(bufend - buf))) {
          GL_ReportOverflow(tex);
          tex->target = 0;
          return false;
        }
        if (compressed)
          GL_TextureImageCompressed(tex, face, level, w, h, d, pic->type, buf);
        else
          GL_TextureImageRAW(tex, face, level, w, h, d, pic->type, buf);
        tex->size += GL_CalcTextureSize(tex->format, w, h, d);
        ++levelsDone;
        if (checkErrors) GL_CheckTexImageError(tex);
        if (buf != nullptr) buf += bytes;
      }
      continue;
    }

    // One level in the image: the renderer builds the chain.
    const int levels = GL_CalcMipmapCount(tex, buf != nullptr);
    const int width = tex->width, height = tex->height, depth = tex->depth;
    const size_t baseBytes = GL_LevelBytes(tex, pic->type, pic->width, pic->height, pic->depth);
    if (buf != nullptr && baseBytes > static_cast<size_t>(bufend - buf)) {
      GL_ReportOverflow(tex);
      tex->target = 0;
      return false;
    }

    const byte *data = buf;
    pixformat_t kind = pic->type;
    const bool resample = buf != nullptr && pic->depth == 1 && (pic->width != width || pic->height != height);
    // R_HostFeatures returns 0, so the host feature term never blocks the fill.
    const bool fill = buf != nullptr && (tex->flags & TF_NOMIPMAP) == 0 && (pic->flags & IMAGE_ONEBIT_ALPHA) != 0 &&
                      (R_HostFeatures() & ENGINE_NO_TRANSPARENT_FILL) == 0 && glConfig.max_multisamples <= 1 &&
                      width > 0 && height > 0;
    byte *work = nullptr;
    if (buf != nullptr && (resample || levels > 1 || fill)) {
      // Resampling and mip building read 4-byte texels, and must not write into the
      // caller's image: they work on an RGBA copy.
      if (resample && width > MAX_RESAMPLE_WIDTH) {
        GL_ReportOverflow(tex);
        tex->target = 0;
        return false;
      }
      work = GL_MakeRGBAWorkCopy(buf, pic->type, pic->width, pic->height, pic->depth);
      if (work != nullptr && resample)
        work = GL_ResampleTexture(work, pic->width, pic->height, width, height, (tex->flags & TF_NORMALMAP) != 0);
      if (work == nullptr) {
        GL_ReportOverflow(tex);
        tex->target = 0;
        return false;
      }
      // The work copy holds RGBA texels whatever the image's kind.
      kind = PF_RGBA_32;
      data = work;
    }

    if (fill && work != nullptr) GL_FillTransparentTexels(work, width, height);

    // Each level goes up from the work copy, which is then reduced in place for the next one. The
    // last level is not reduced, and depth is never halved.
    for (int level = 0; level < levels; ++level) {
      const int w = width >> level > 0 ? width >> level : 1;
      const int h = height >> level > 0 ? height >> level : 1;
      GL_TextureImageRAW(tex, face, level, w, h, depth, kind, data);
      tex->size += GL_CalcTextureSize(tex->format, w, h, depth);
      ++levelsDone;
      if (level + 1 < levels && work != nullptr) GL_BuildMipMap(work, w, h, depth, tex->flags);
      if (checkErrors) GL_CheckTexImageError(tex);
    }

    // Only cube maps have more than one face to step over. The step uses the image's own size and
    // component width.
    if (buf != nullptr && tex->target == GL_TEXTURE_CUBE_MAP)
      buf += gEngfuncs.Image_CalcImageSize(pic->type, pic->width, pic->height, 1) * GL_ComponentBytes(tex->flags);
  }

  tex->flags = static_cast<texFlags_t>(tex->flags | TF_IMG_UPLOADED);
  // The level count is stored per face. For example, 6 faces of 9 levels give 54 uploads, and 54/6
  // = 9.
  tex->numMips = static_cast<uint8_t>(levelsDone / faces);
  return true;
}

void GL_UpdateTexSize(int texnum, int width, int height, int depth) {
  // Index 0 and indices past the table are ignored.
  if (texnum <= 0 || texnum >= MAX_TEXTURES) return;
  gl_texture_t *tex = &gl_textures[texnum];
  GL_SetTextureDimensions(tex, width, height, depth);
  // Only the recorded size is recomputed, from the new dimensions, the cube map flag and the
  // stored level count, with depth not halved. No GL call is made.
  tex->size = 0;
  const int faces = (tex->flags & TF_CUBEMAP) != 0 ? 6 : 1;
  const int levels = tex->numMips > 0 ? tex->numMips : 1;
  for (int face = 0; face < faces; ++face) {
    for (int level = 0; level < levels; ++level) {
      const int w = tex->width >> level > 0 ? tex->width >> level : 1;
      const int h = tex->height >> level > 0 ? tex->height >> level : 1;
      tex->size += GL_CalcTextureSize(tex->format, w, h, tex->depth);
    }
  }
}
