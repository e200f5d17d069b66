// The mip box filter against the texel-by-texel filter it replaced: every level of the
// chain, built in place, must come out byte for byte the same for images of odd and even
// sizes, several slices, and both the colour and the normal-map forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "glrender/gl_texture.h"

namespace {

// ---- the earlier filter, kept as the reference

const float kInv127 = 1.0f / 127.0f;

// Each byte b becomes b / 127 − 1, the sum is normalised and written back as 128 + 127 ×
// component, cut toward zero; a zero-length sum gets fixed bytes, and alpha is always 255. Four
// texels (127, 127, 254) sum to (0, 0, 4), length 4, giving (128, 128, 255, 255).
void ReferenceAverageNormals(const byte *const *texels, int count, byte *out) {
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < 3; ++k) sum[k] += texels[i][k] * kInv127 - 1.0f;
  }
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

// Halves each side (a side of 1 stays 1) and writes the level over the start of data. An odd
// height reads its last row twice; an odd last column averages only the two vertical texels. Width
// 3 gives width 1 from columns 0 and 1 only; width 1 uses the two-texel path.
void ReferenceBuildMipMap(byte *data, int width, int height, int depth, int flags) {
  if (data == nullptr || width < 1 || height < 1) return;
  if (depth < 1) depth = 1;
  const int nextW = width > 1 ? width >> 1 : 1;
  const int nextH = height > 1 ? height >> 1 : 1;
  // Fills the whole next level with nextW's low byte: 12 × 5 gives 6 × 2 of bytes 6.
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
            ReferenceAverageNormals(texels, 4, out);
          } else {
            // Sums are cut by the shift: 255 + 255 + 255 + 254 = 1019, and 1019 >> 2 = 254.
            for (int k = 0; k < 4; ++k) out[k] = static_cast<byte>((a[k] + b[k] + c[k] + d[k]) >> 2);
          }
        } else if (normal) {
          const byte *texels[2] = {a, c};
          ReferenceAverageNormals(texels, 2, out);
        } else {
          for (int k = 0; k < 4; ++k) out[k] = static_cast<byte>((a[k] + c[k]) >> 1);
        }
      }
    }
  }
}

// ---- the comparison

struct Case {
  int width, height, depth, flags;
};

TEST(MipChainReference, EveryLevelMatchesTheEarlierFilter) {
  const Case cases[] = {
      {1, 1, 1, 0},
      {1, 9, 1, 0},
      {9, 1, 1, 0},
      {2, 2, 1, 0},
      {3, 5, 1, 0},
      {8, 6, 1, 0},
      {17, 9, 1, 0},
      {64, 33, 1, 0},
      {255, 3, 1, 0},
      {256, 256, 1, 0},
      {31, 32, 3, 0},
      {6, 7, 2, 0},
      {1, 5, 2, 0},
      {13, 11, 1, TF_NORMALMAP},
      {1, 6, 1, TF_NORMALMAP},
      {16, 16, 2, TF_NORMALMAP},
      {12, 5, 1, TF_ALPHACONTRAST},
  };
  // A fixed seed gives the same images, and any failure, on every run.
  std::mt19937 random(20240611);
  for (const Case &c : cases) {
    const size_t bytes = static_cast<size_t>(c.width) * c.height * c.depth * 4;
    std::vector<byte> image(bytes);
    for (byte &b : image) b = static_cast<byte>(random());
    // Saturated texels find any carry between channels.
    for (size_t i = 0; i < bytes; i += 37) image[i] = 255;
    // Both filters work in place on identical bytes, and each later level takes its own previous
    // output as input.
    std::vector<byte> expected = image;

    int level = 0;
    // Halves the sizes exactly as the filters do and stops after the 1 × 1 level; the ASSERT ends
    // the test at the first level that differs.
    for (int w = c.width, h = c.height;; w = w > 1 ? w >> 1 : 1, h = h > 1 ? h >> 1 : 1, ++level) {
      GL_BuildMipMap(image.data(), w, h, c.depth, c.flags);
      ReferenceBuildMipMap(expected.data(), w, h, c.depth, c.flags);
      ASSERT_EQ(expected, image) << c.width << "x" << c.height << "x" << c.depth << " flags " << c.flags << ", level "
                                 << level + 1;
      if (w == 1 && h == 1) break;
    }
  }
}

}  // namespace
