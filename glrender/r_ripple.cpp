// Water ripples: a 128 x 128 height field stepped over time that displaces the texels of
// water textures, regenerated into one ripple texture per water texture.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"

namespace {

// A power of two, so masking with kField - 1 wraps a coordinate, e.g. -1 & 127 = 127.
constexpr int kField = 128;
constexpr int kCells = kField * kField;

struct ripple_state_t {
  double time, oldtime;
  int16_t *curbuf, *oldbuf;
  int16_t buf[2][kCells];
  qboolean update;
  uint32_t texture[kCells];
};

// curbuf stays null until R_ResetRipples runs, and both entry points back off while it is null.
ripple_state_t g_ripple;

void SwapFields(void) {
  int16_t *t = g_ripple.curbuf;
  g_ripple.curbuf = g_ripple.oldbuf;
  g_ripple.oldbuf = t;
}

// Adds a random height of 0 to 1023 to a random cell of the newest field, and a quarter of it to
// each of the four neighbours, e.g. 1000 gives 250 each.
void SpawnDrop(void) {
  const int x = rand() & 0x7fff;
  const int y = rand() & 0x7fff;
  const int v = rand() & 0x3ff;
  int16_t *old = g_ripple.oldbuf;
  const auto cell = [](int cx, int cy) { return (cy & (kField - 1)) * kField + (cx & (kField - 1)); };
  old[cell(x, y)] = static_cast<int16_t>(old[cell(x, y)] + v);
  const int quarter = v >> 2;
  old[cell(x - 1, y)] = static_cast<int16_t>(old[cell(x - 1, y)] + quarter);
  old[cell(x + 1, y)] = static_cast<int16_t>(old[cell(x + 1, y)] + quarter);
  old[cell(x, y - 1)] = static_cast<int16_t>(old[cell(x, y - 1)] + quarter);
  old[cell(x, y + 1)] = static_cast<int16_t>(old[cell(x, y + 1)] + quarter);
}

// cur holds the field of two steps ago. Each cell becomes half the sum of its four neighbours in
// the newest field minus that older value, less 1/64 of the result, e.g. 640 becomes 630.
void WaveStep(void) {
  const int16_t *old = g_ripple.oldbuf;
  int16_t *cur = g_ripple.curbuf;
  // p + 1 is not masked, so the loop stops one cell short of the end.
  for (int p = 0; p < kCells - 1; ++p) {
    const int16_t n = static_cast<int16_t>((old[(p - kField) & (kCells - 1)] + old[(p - 1) & (kCells - 1)] +
                                            old[p + 1] + old[(p + kField) & (kCells - 1)]) >>
                                           1);
    const int16_t c = static_cast<int16_t>(n - cur[p]);
    cur[p] = static_cast<int16_t>(c - (c >> 6));
  }
}

// The ripple texture's size for a source of w x h: 128 on the longer side.
void RippleSize(int w, int h, int *tw, int *th) {
  // For 256 x 64 this gives 128 x 32; the clamps keep a source such as 1000 x 1 from giving a zero
  // side.
  if (w == h) {
    *tw = *th = kField;
  } else if (w > h) {
    *tw = kField;
    *th = static_cast<int>(static_cast<float>(h) / static_cast<float>(w) * kField);
  } else {
    *tw = static_cast<int>(static_cast<float>(w) / static_cast<float>(h) * kField);
    *th = kField;
  }
  if (*tw < 1) *tw = 1;
  if (*th < 1) *th = 1;
}

// The kept source of a water texture, when it holds plain RGBA pixels.
const rgbdata_t *KeptSource(const gl_texture_t *glt) {
  const rgbdata_t *src = glt->original;
  if (src == nullptr || src->buffer == nullptr || src->type != PF_RGBA_32 || src->width == 0 || src->height == 0)
    return nullptr;
  if (src->size < static_cast<size_t>(src->width) * src->height * 4) return nullptr;
  return src;
}

// Each texel reads the source at (x + d, y - d), where d is the field height / 16. The position is
// wrapped on the ripple size and scaled to the source size. r_ripple 1 stretches a 64 x 64 corner
// of the field.
void Regenerate(const rgbdata_t *src, gl_texture_t *ripple) {
  // The source's own size bounds every read, whatever size the brush texture claims.
  const int W = src->width, H = src->height;
  const int tw = ripple->width, th = ripple->height;
  const int f = r_ripple.value == 1.0f ? 64 : 128;
  const uint32_t *pixels = reinterpret_cast<const uint32_t *>(src->buffer);
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      const int d = g_ripple.curbuf[f * x / tw + kField * (f * y / th)] / 16;
      int sy = H * ((y - d) % th) / th;
      int sx = W * ((x + d) % tw) / tw;
      // % keeps the sign, so one add wraps a negative offset; e.g. tw 128, W 256, x 2, d -5 gives
      // -6, then 250.
      if (sy < 0) sy += H;
      if (sx < 0) sx += W;
      g_ripple.texture[y * tw + x] = pixels[sy * W + sx];
    }
  }
  // Fills whatever texture is bound, so the caller binds the ripple texture first.
  pglTexImage2D(GL_TEXTURE_2D, 0, ripple->format, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, g_ripple.texture);
}

}  // namespace

// Both clocks start 0.1 s back, so a step is due at once when r_ripple_updatetime is 0.1 or less.
void R_ResetRipples(void) {
  g_ripple.curbuf = g_ripple.buf[0];
  g_ripple.oldbuf = g_ripple.buf[1];
  memset(g_ripple.buf, 0, sizeof(g_ripple.buf));
  g_ripple.time = g_ripple.oldtime = R_ClientTime() - 0.1;
}

void R_AnimateRipples(void) {
  const double now = R_ClientTime();
  if (r_ripple.value == 0.0f || now - g_ripple.time < r_ripple_updatetime.value || g_ripple.curbuf == nullptr) {
    g_ripple.update = false;
    return;
  }
  g_ripple.time = now;
  g_ripple.update = true;
  SwapFields();
  if (now - g_ripple.oldtime > r_ripple_spawntime.value) {
    g_ripple.oldtime = now;
    SpawnDrop();
  }
  WaveStep();
}

// A plain texture is bound and false is returned when ripples are off or unset, or the source is
// unusable. Otherwise fb_texturenum holds the ripple texture and dt_texturenum the frame it was
// last rebuilt.
qboolean R_UploadRipples(texture_t *image) {
  gl_texture_t *glt = R_GetTexture(static_cast<unsigned int>(image->gl_texturenum));
  const rgbdata_t *src = KeptSource(glt);
  if (r_ripple.value == 0.0f || src == nullptr || g_ripple.curbuf == nullptr) {
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(image->gl_texturenum));
    return false;
  }

  if (image->fb_texturenum == 0) {
    int tw, th;
    RippleSize(static_cast<int>(image->width), static_cast<int>(image->height), &tw, &th);
    char name[64];
    snprintf(name, sizeof(name), "*rippletex_%s", image->name);
    memset(g_ripple.texture, 0, sizeof(g_ripple.texture));
    rgbdata_t pic{};
    pic.width = static_cast<uint16_t>(tw);
    pic.height = static_cast<uint16_t>(th);
    pic.depth = 1;
    pic.type = PF_RGBA_32;
    pic.flags = IMAGE_HAS_COLOR;
    pic.numMips = 1;
    pic.buffer = reinterpret_cast<byte *>(g_ripple.texture);
    pic.size = static_cast<size_t>(tw) * th * 4;
    const int texnum =
        GL_LoadTextureFromBuffer(name, &pic, static_cast<texFlags_t>(TF_NOMIPMAP | TF_ALLOW_NEAREST), false);
    image->fb_texturenum = static_cast<uint16_t>(texnum);
    // Set one frame back, so the check below rebuilds the new texture this frame.
    image->dt_texturenum = static_cast<uint16_t>(tr.framecount - 1);
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(texnum));
  } else {
    GL_Bind(QORV_TEXTURE0, image->fb_texturenum);
    if (!g_ripple.update) return true;
  }

  // Surfaces that share the texture get one rebuild per frame.
  if (image->dt_texturenum == static_cast<uint16_t>(tr.framecount)) return true;
  image->dt_texturenum = static_cast<uint16_t>(tr.framecount);
  Regenerate(src, R_GetTexture(image->fb_texturenum));
  return true;
}
