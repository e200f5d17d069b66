// Cube-map and sky-box shots: six square views from one point, saved as one image.
#include <cstring>
#include <string>
#include <vector>

#include "glrender/r_entries.h"

namespace {

struct envmap_t {
  float angles[3];
  unsigned int flags;
};

const envmap_t r_envMapInfo[6] = {
    {{0, 0, 90}, 0}, {{0, 180, -90}, 0}, {{0, 90, 0}, 0}, {{0, 270, 180}, 0}, {{-90, 180, -90}, 0}, {{90, 0, 90}, 0},
};

const envmap_t r_skyBoxInfo[6] = {
    {{0, 270, 180}, IMAGE_FLIP_X}, {{0, 90, 180}, IMAGE_FLIP_X}, {{-90, 0, 180}, IMAGE_FLIP_X},
    {{90, 0, 180}, IMAGE_FLIP_X},  {{0, 0, 180}, IMAGE_FLIP_X},  {{0, 180, 180}, IMAGE_FLIP_X},
};

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The records are the engine's (copies of a header) so that its processing may replace
// them and FS_FreeImage may free them.
rgbdata_t *NewRGBRecord(int size, unsigned int flags, size_t bytes) {
  rgbdata_t header{};
  header.width = header.height = static_cast<uint16_t>(size);
  header.type = PF_RGB_24;
  header.flags = flags;
  header.size = bytes;
  rgbdata_t *record = gEngfuncs.FS_CopyImage(&header);
  if (record != nullptr && (record->buffer == nullptr || record->size < bytes)) {
    gEngfuncs.FS_FreeImage(record);
    return nullptr;
  }
  return record;
}

// An extension is what follows the last dot, when no folder separator follows it and it
// is not empty.
bool HasExtension(const std::string &name, size_t *dot) {
  const size_t at = name.rfind('.');
  if (at == std::string::npos || at + 1 == name.size()) return false;
  if (name.find_first_of("/\\:", at) != std::string::npos) return false;
  *dot = at;
  return true;
}

std::string CubemapFileName(const char *base) {
  std::string name(base, strnlen(base, 255));
  size_t dot = 0;
  if (HasExtension(name, &dot)) name.erase(dot);
  if (!HasExtension(name, &dot)) name += ".tga";
  return name;
}

// Reads the view as RGBA and packs it to RGB: an ES 3 context refuses GL_RGB reads and
// would leave the buffer as it was.
void ReadSideRGB(int size, std::vector<byte> &rgba, byte *out) {
  const size_t pixels = static_cast<size_t>(size) * size;
  rgba.assign(pixels * 4, 0);
  pglPixelStorei(GL_PACK_ALIGNMENT, 1);
  pglReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 0; i < pixels; ++i) std::memcpy(out + i * 3, &rgba[i * 4], 3);
}

// The processed side as RGB: the engine's processing may hand it back as RGBA.
bool TakeProcessedSide(const rgbdata_t *side, int size, byte *out) {
  if (side == nullptr || side->buffer == nullptr || side->width != size || side->height != size) return false;
  const size_t pixels = static_cast<size_t>(size) * size;
  if (side->type == PF_RGB_24 && side->size >= pixels * 3) {
    std::memcpy(out, side->buffer, pixels * 3);
    return true;
  }
  if (side->type == PF_RGBA_32 && side->size >= pixels * 4) {
    for (size_t i = 0; i < pixels; ++i) std::memcpy(out + i * 3, side->buffer + i * 4, 3);
    return true;
  }
  return false;
}

}  // namespace

qboolean VID_CubemapShot(const char *base, int size, const float *vieworg, qboolean skyshot) {
  if ((RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0 || tr.worldmodel == nullptr || base == nullptr) return false;
  if (!IsPowerOfTwo(size) || gpGlobals == nullptr || gpGlobals->width < size || gpGlobals->height < size) return false;

  const size_t sideBytes = static_cast<size_t>(size) * size * 3;
  rgbdata_t *whole = NewRGBRecord(size, (skyshot ? IMAGE_SKYBOX : IMAGE_CUBEMAP) | IMAGE_HAS_COLOR, sideBytes * 6);
  if (whole == nullptr) return false;

  vec3_t origin;
  VectorCopy(vieworg != nullptr ? vieworg : RI.rvp.vieworigin, origin);
  const envmap_t *info = skyshot ? r_skyBoxInfo : r_envMapInfo;
  std::vector<byte> rgba;
  bool complete = true;
  for (int i = 0; i < 6 && complete; ++i) {
    R_Set2DMode(false);
    ref_viewpass_t rvp{};
    rvp.viewport[2] = rvp.viewport[3] = size;
    VectorCopy(origin, rvp.vieworigin);
    VectorCopy(info[i].angles, rvp.viewangles);
    rvp.fov_x = rvp.fov_y = 90.0f;
    rvp.flags = VIEWPASS_DRAW_WORLD | VIEWPASS_ENV_SHOT;
    if (r_norefresh->value == 0.0f) R_RenderFrame(&rvp);
    RI.viewleaf = nullptr;

    byte *const out = whole->buffer + sideBytes * i;
    if (info[i].flags == 0) {
      ReadSideRGB(size, rgba, out);
      continue;
    }
    // The processing may replace the record, so each side gets a fresh one.
    rgbdata_t *side = NewRGBRecord(size, IMAGE_HAS_COLOR, sideBytes);
    if (side == nullptr) {
      complete = false;
      break;
    }
    ReadSideRGB(size, rgba, side->buffer);
    gEngfuncs.Image_Process(&side, 0, 0, info[i].flags, 0.0f);
    complete = TakeProcessedSide(side, size, out);
    if (side != nullptr) gEngfuncs.FS_FreeImage(side);
  }

  const qboolean result = complete ? gEngfuncs.FS_SaveImage(CubemapFileName(base).c_str(), whole) : false;
  gEngfuncs.FS_FreeImage(whole);
  return result;
}
