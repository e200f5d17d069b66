/*
 * Makes every decal's texture from one 16 by 16 RGBA picture, reusing a texture the renderer
 * already holds under that name.
 */
#include "host/events/decal_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace host {

namespace {

constexpr int kSide = 16;

std::vector<uint8_t> RoundMark() {
  std::vector<uint8_t> texels(kSide * kSide * 4);
  const float centre = (kSide - 1) / 2.0f;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The distance is measured from the centre at 7.5 and divided by 8. For example, the corner
      // texel is about 10.6 / 8 = 1.33 away, so its cover is 0.
      const float distance = std::hypot(x - centre, y - centre) / (kSide / 2.0f);
      // Cover is full inside half the radius and falls linearly to 0 at the rim. At a distance of
      // 0.75, (1 - 0.75) * 2 = 0.5 gives an alpha of 128.
      const float cover = distance < 0.5f ? 1.0f : std::max(0.0f, (1.0f - distance) * 2.0f);
      uint8_t *texel = &texels[(y * kSide + x) * 4];
      texel[0] = texel[1] = texel[2] = 24;
      texel[3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
    }
  }
  return texels;
}

}  // namespace

int DecalTexture(const ref_interface_t &renderer, const std::string &name) {
  if (renderer.GL_FindTexture != nullptr) {
    if (const int known = renderer.GL_FindTexture(name.c_str())) return known;
  }
  if (renderer.GL_LoadTextureFromBuffer == nullptr) return 0;
  std::vector<uint8_t> texels = RoundMark();
  rgbdata_t picture{};
  picture.width = picture.height = kSide;
  picture.type = PF_RGBA_32;
  picture.flags = IMAGE_HAS_COLOR | IMAGE_HAS_ALPHA;
  picture.buffer = texels.data();
  picture.size = texels.size();
  // The texels only need to live until this call returns, because the vector goes out of scope
  // after it.
  return renderer.GL_LoadTextureFromBuffer(name.c_str(), &picture, static_cast<texFlags_t>(TF_CLAMP), false);
}

}  // namespace host
