// Pixel work on 32-bit RGBA data before it goes to GL: resampling to the storage size,
// the next mip level built in place, the colour fill of fully transparent texels, and
// the conversion of other raw layouts into what an ES context takes. Each of the first
// three has a normal-map form where texels are unit vectors.
#include <cmath>
#include <cstring>

#include "glrender/gl_texture.h"

namespace {

// One renderer-wide buffer per purpose, in the temporary pool, grown as needed.
struct ScratchBuffer {
  byte *data = nullptr;
  size_t size = 0;
};

ScratchBuffer g_resampleBuffer;
ScratchBuffer g_convertBuffer;
ScratchBuffer g_workBuffer;

byte *GL_ScratchResize(ScratchBuffer &scratch, size_t size, bool exact) {
  if (size == 0) size = 1;
  if (scratch.data != nullptr && (exact ? scratch.size == size : scratch.size >= size)) return scratch.data;
  byte *grown = static_cast<byte *>(Mem_Realloc(r_temppool, scratch.data, size));
  if (grown == nullptr) return nullptr;
  scratch.data = grown;
  scratch.size = size;
  return grown;
}

void GL_ScratchFree(ScratchBuffer &scratch) {
  if (scratch.data != nullptr) Mem_Free(scratch.data);
  scratch = ScratchBuffer{};
}

const float kInv127 = 1.0f / 127.0f;

inline void GL_DecodeNormal(const byte *in, float *v) {
  v[0] = in[0] * kInv127 - 1.0f;
  v[1] = in[1] * kInv127 - 1.0f;
  v[2] = in[2] * kInv127 - 1.0f;
}

// A vector summing to zero length gets the flat normal.
inline void GL_EncodeNormal(const float *sum, byte *out) {
  const float length = sqrtf(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (length == 0.0f) {
    out[0] = 191;
    out[1] = 191;
    out[2] = 255;
  } else {
    const float inv = 1.0f / length;
    for (int k = 0; k < 3; ++k) out[k] = static_cast<byte>(128 + static_cast<int>(127.0f * sum[k] * inv));
  }
  out[3] = 255;
}

inline void GL_AverageNormals(const byte *const *texels, int count, byte *out) {
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    float v[3];
    GL_DecodeNormal(texels[i], v);
    sum[0] += v[0];
    sum[1] += v[1];
    sum[2] += v[2];
  }
  GL_EncodeNormal(sum, out);
}

}  // namespace

byte *GL_ResampleTexture(const byte *source, int inWidth, int inHeight, int outWidth, int outHeight,
                         qboolean isNormalMap) {
  if (source == nullptr || inWidth < 1 || inHeight < 1 || outWidth < 1 || outHeight < 1) return nullptr;
  // The column tables hold this many entries; a wider output is refused by the callers
  // before they get here, and refused again here.
  if (outWidth > MAX_RESAMPLE_WIDTH) return nullptr;

  byte *out = GL_ScratchResize(g_resampleBuffer, static_cast<size_t>(outWidth) * outHeight * 4, true);
  if (out == nullptr) return nullptr;

  static uint32_t p1[MAX_RESAMPLE_WIDTH], p2[MAX_RESAMPLE_WIDTH];
  const uint32_t fracstep = (static_cast<uint32_t>(inWidth) << 16) / static_cast<uint32_t>(outWidth);
  uint32_t frac = fracstep >> 2;
  for (int x = 0; x < outWidth; ++x) {
    p1[x] = 4 * (frac >> 16);
    frac += fracstep;
  }
  frac = 3 * (fracstep >> 2);
  for (int x = 0; x < outWidth; ++x) {
    p2[x] = 4 * (frac >> 16);
    frac += fracstep;
  }

  byte *row = out;
  for (int y = 0; y < outHeight; ++y, row += outWidth * 4) {
    int r1 = static_cast<int>((y + 0.25) * inHeight / outHeight);
    int r2 = static_cast<int>((y + 0.75) * inHeight / outHeight);
    if (r1 >= inHeight) r1 = inHeight - 1;
    if (r2 >= inHeight) r2 = inHeight - 1;
    const byte *inrow = source + static_cast<size_t>(inWidth) * 4 * r1;
    const byte *inrow2 = source + static_cast<size_t>(inWidth) * 4 * r2;

    for (int x = 0; x < outWidth; ++x) {
      const byte *pix1 = inrow + p1[x];
      const byte *pix2 = inrow + p2[x];
      const byte *pix3 = inrow2 + p1[x];
      const byte *pix4 = inrow2 + p2[x];
      byte *o = row + x * 4;
      if (isNormalMap) {
        const byte *texels[4] = {pix1, pix2, pix3, pix4};
        GL_AverageNormals(texels, 4, o);
      } else {
        for (int k = 0; k < 4; ++k) o[k] = static_cast<byte>((pix1[k] + pix2[k] + pix3[k] + pix4[k]) >> 2);
      }
    }
  }
  return out;
}

void GL_BuildMipMap(byte *data, int width, int height, int depth, int flags) {
  if (data == nullptr || width < 1 || height < 1) return;
  if (depth < 1) depth = 1;
  const int nextW = width > 1 ? width >> 1 : 1;
  const int nextH = height > 1 ? height >> 1 : 1;

  if ((flags & TF_ALPHACONTRAST) != 0) {
    memset(data, nextW & 0xFF, static_cast<size_t>(nextW) * nextH * 4);
    return;
  }

  const bool normal = (flags & TF_NORMALMAP) != 0;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int s = 0; s < depth; ++s) {
    const byte *in = data + static_cast<size_t>(s) * width * height * 4;
    byte *out = data + static_cast<size_t>(s) * nextW * nextH * 4;
    for (int y = 0; y < nextH; ++y) {
      const byte *row1 = in + rowBytes * (2 * y < height ? 2 * y : height - 1);
      const byte *row2 = (2 * y + 1 < height) ? row1 + rowBytes : row1;
      for (int x = 0; x < nextW; ++x, out += 4) {
        const byte *a = row1 + 8 * x;
        const byte *c = row2 + 8 * x;
        if (2 * x + 1 < width) {
          const byte *b = a + 4, *d = c + 4;
          if (normal) {
            const byte *texels[4] = {a, b, c, d};
            GL_AverageNormals(texels, 4, out);
          } else {
            for (int k = 0; k < 4; ++k) out[k] = static_cast<byte>((a[k] + b[k] + c[k] + d[k]) >> 2);
          }
        } else {
          if (normal) {
            const byte *texels[2] = {a, c};
            GL_AverageNormals(texels, 2, out);
          } else {
            for (int k = 0; k < 4; ++k) out[k] = static_cast<byte>((a[k] + c[k]) >> 1);
          }
        }
      }
    }
  }
}

void GL_FillTransparentTexels(byte *data, int width, int height) {
  if (data == nullptr || width < 1 || height < 1) return;
  // Filled texels keep alpha 0, so they never feed their neighbours: one pass over the
  // image in scan order equals a pass over the image as it was before.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      byte *texel = data + (static_cast<size_t>(y) * width + x) * 4;
      if (texel[0] != 0 || texel[1] != 0 || texel[2] != 0 || texel[3] != 0) continue;
      int sum[3] = {0, 0, 0};
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const byte *n = data + (static_cast<size_t>(ny) * width + nx) * 4;
          if (n[3] == 0) continue;
          sum[0] += n[0];
          sum[1] += n[1];
          sum[2] += n[2];
          ++count;
        }
      }
      if (count == 0) continue;
      texel[0] = static_cast<byte>(sum[0] / count);
      texel[1] = static_cast<byte>(sum[1] / count);
      texel[2] = static_cast<byte>(sum[2] / count);
    }
  }
}

int GL_RawTexelSize(pixformat_t kind) {
  switch (kind) {
    case PF_RGBA_32:
    case PF_BGRA_32:
      return 4;
    case PF_RGB_24:
    case PF_BGR_24:
      return 3;
    case PF_LUMINANCE:
    case PF_INDEXED_24:
    case PF_INDEXED_32:
      return 1;
    default:
      return 0;
  }
}

byte *GL_ConvertPixels(const byte *data, pixformat_t kind, int width, int height, GLenum esFormat,
                       qboolean keepAlpha) {
  if (data == nullptr || width < 1 || height < 1) return nullptr;
  int outBytes = 0;
  switch (esFormat) {
    case GL_RGBA:
      outBytes = 4;
      break;
    case GL_RGB:
      outBytes = 3;
      break;
    case GL_LUMINANCE_ALPHA:
      outBytes = 2;
      break;
    case GL_LUMINANCE:
      outBytes = 1;
      break;
    default:
      return nullptr;
  }
  if (kind != PF_RGBA_32 && kind != PF_BGRA_32 && kind != PF_RGB_24 && kind != PF_BGR_24 && kind != PF_LUMINANCE)
    return nullptr;

  const size_t count = static_cast<size_t>(width) * height;
  byte *out = GL_ScratchResize(g_convertBuffer, count * outBytes, false);
  if (out == nullptr) return nullptr;

  const int inBytes = GL_RawTexelSize(kind);
  const bool swap = kind == PF_BGRA_32 || kind == PF_BGR_24;
  const bool hasAlpha = kind == PF_RGBA_32 || kind == PF_BGRA_32;
  const byte *in = data;
  byte *o = out;
  for (size_t i = 0; i < count; ++i, in += inBytes, o += outBytes) {
    byte r, g, b, a;
    if (inBytes == 1) {
      r = g = b = in[0];
      a = 255;
    } else {
      r = swap ? in[2] : in[0];
      g = in[1];
      b = swap ? in[0] : in[2];
      a = hasAlpha ? in[3] : 255;
    }
    if (!keepAlpha) a = 255;
    switch (outBytes) {
      case 4:
        o[0] = r;
        o[1] = g;
        o[2] = b;
        o[3] = a;
        break;
      case 3:
        o[0] = r;
        o[1] = g;
        o[2] = b;
        break;
      case 2:
        o[0] = r;
        o[1] = a;
        break;
      default:
        o[0] = r;
        break;
    }
  }
  return out;
}

byte *GL_DropAlpha(const byte *data, size_t texels, int componentBytes) {
  if (data == nullptr || componentBytes < 1) return nullptr;
  const size_t rgb = 3 * static_cast<size_t>(componentBytes);
  byte *out = GL_ScratchResize(g_convertBuffer, texels * rgb, false);
  if (out == nullptr) return nullptr;
  for (size_t i = 0; i < texels; ++i) memcpy(out + i * rgb, data + i * (rgb + componentBytes), rgb);
  return out;
}

byte *GL_MakeRGBAWorkCopy(const byte *data, pixformat_t kind, int width, int height, int depth) {
  if (data == nullptr || width < 1 || height < 1) return nullptr;
  if (depth < 1) depth = 1;
  const int inBytes = GL_RawTexelSize(kind);
  if (inBytes == 0 || kind == PF_INDEXED_24 || kind == PF_INDEXED_32) return nullptr;
  const size_t count = static_cast<size_t>(width) * height * depth;
  byte *out = GL_ScratchResize(g_workBuffer, count * 4, false);
  if (out == nullptr) return nullptr;
  if (kind == PF_RGBA_32) {
    memcpy(out, data, count * 4);
    return out;
  }
  const bool swap = kind == PF_BGRA_32 || kind == PF_BGR_24;
  const byte *in = data;
  byte *o = out;
  for (size_t i = 0; i < count; ++i, in += inBytes, o += 4) {
    if (inBytes == 1) {
      o[0] = o[1] = o[2] = in[0];
      o[3] = 255;
    } else {
      o[0] = swap ? in[2] : in[0];
      o[1] = in[1];
      o[2] = swap ? in[0] : in[2];
      o[3] = inBytes == 4 ? in[3] : 255;
    }
  }
  return out;
}

void GL_FreeImageScratch(void) {
  GL_ScratchFree(g_workBuffer);
  GL_ScratchFree(g_resampleBuffer);
  GL_ScratchFree(g_convertBuffer);
}
