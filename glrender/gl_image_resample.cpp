// Pixel work on 32-bit RGBA data before it goes to GL: resampling to the storage size,
// the next mip level built in place, the colour fill of fully transparent texels, and
// the conversion of other raw layouts into what an ES context takes. Each of the first
// three has a normal-map form where texels are unit vectors.
#include <cmath>
#include <cstdint>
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

namespace {

// The colour box filter works on whole texels: the four channels of a texel are summed
// two at a time in 16-bit lanes (even bytes, odd bytes), so a row is a straight loop of
// loads, masks, adds and shifts that the compiler turns into vector code.
constexpr uint64_t kEvenBytes64 = 0x00FF00FF00FF00FFull;
constexpr uint32_t kEvenBytes32 = 0x00FF00FFu;

inline uint64_t GL_Load64(const byte *p) {
  uint64_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

inline uint32_t GL_Load32(const byte *p) {
  uint32_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

// One output row from two input rows: each texel the mean (sum >> 2) of a 2 x 2 block.
// `out` may be the start of `row1` (the first row of an in-place level); it never runs
// ahead of what is still to be read.
void GL_MipRowBlocks(const byte *row1, const byte *row2, byte *out, int texels) {
  for (int x = 0; x < texels; ++x) {
    const uint64_t top = GL_Load64(row1 + 8 * x), bottom = GL_Load64(row2 + 8 * x);
    const uint64_t even = (top & kEvenBytes64) + (bottom & kEvenBytes64);
    const uint64_t odd = ((top >> 8) & kEvenBytes64) + ((bottom >> 8) & kEvenBytes64);
    // Left texel in the low half, right texel in the high half: fold them together.
    const uint32_t evenSum = static_cast<uint32_t>(even + (even >> 32));
    const uint32_t oddSum = static_cast<uint32_t>(odd + (odd >> 32));
    const uint32_t texel = ((evenSum >> 2) & kEvenBytes32) | (((oddSum >> 2) & kEvenBytes32) << 8);
    memcpy(out + 4 * x, &texel, sizeof(texel));
  }
}

// A one-texel-wide image: each output texel the mean (sum >> 1) of a texel and the one
// below it.
void GL_MipColumn(const byte *row1, const byte *row2, byte *out) {
  const uint32_t top = GL_Load32(row1), bottom = GL_Load32(row2);
  const uint32_t even = (top & kEvenBytes32) + (bottom & kEvenBytes32);
  const uint32_t odd = ((top >> 8) & kEvenBytes32) + ((bottom >> 8) & kEvenBytes32);
  const uint32_t texel = ((even >> 1) & kEvenBytes32) | (((odd >> 1) & kEvenBytes32) << 8);
  memcpy(out, &texel, sizeof(texel));
}

}  // namespace

void GL_BuildMipMap(byte *data, int width, int height, int depth, int flags) {
  if (data == nullptr || width < 1 || height < 1) return;
  if (depth < 1) depth = 1;
  const int nextW = width > 1 ? width >> 1 : 1;
  const int nextH = height > 1 ? height >> 1 : 1;

  if ((flags & TF_ALPHACONTRAST) != 0) {
    memset(data, nextW & 0xFF, static_cast<size_t>(nextW) * nextH * 4);
    return;
  }

  // Only a one-texel-wide image has an output column without a right-hand neighbour, and
  // only a one-row image an output row without a row below.
  const bool normal = (flags & TF_NORMALMAP) != 0;
  const bool column = width == 1;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t nextRowBytes = static_cast<size_t>(nextW) * 4;
  for (int s = 0; s < depth; ++s) {
    const byte *in = data + static_cast<size_t>(s) * width * height * 4;
    byte *out = data + static_cast<size_t>(s) * nextW * nextH * 4;
    for (int y = 0; y < nextH; ++y, out += nextRowBytes) {
      const byte *row1 = in + rowBytes * 2 * y;
      const byte *row2 = height > 1 ? row1 + rowBytes : row1;
      if (!normal) {
        if (column)
          GL_MipColumn(row1, row2, out);
        else
          GL_MipRowBlocks(row1, row2, out, nextW);
        continue;
      }
      for (int x = 0; x < nextW; ++x) {
        const byte *a = row1 + 8 * x, *c = row2 + 8 * x;
        const byte *texels[4] = {a, column ? c : a + 4, c, c + 4};
        GL_AverageNormals(texels, column ? 2 : 4, out + 4 * x);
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

byte *GL_ConvertPixels(const byte *data, pixformat_t kind, int width, int height, GLenum esFormat, qboolean keepAlpha) {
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
