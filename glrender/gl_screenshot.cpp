// Screenshots: the frame is read back, then the engine resizes, flips and saves it.
#include <cmath>

#include "glrender/gl_rtarget.h"
#include "glrender/r_entries.h"

namespace {

// Direct paths are allowed only for the one save that asks for them, and taken back
// right after the save, or on any earlier way out.
struct DirectPathsGuard {
  bool pending = true;
  void Allow() {
    if (gEngfuncs.fsapi != nullptr && gEngfuncs.fsapi->AllowDirectPaths != nullptr)
      gEngfuncs.fsapi->AllowDirectPaths(true);
  }
  void TakeBack() {
    if (!pending) return;
    pending = false;
    if (gEngfuncs.fsapi != nullptr && gEngfuncs.fsapi->AllowDirectPaths != nullptr)
      gEngfuncs.fsapi->AllowDirectPaths(false);
  }
  ~DirectPathsGuard() { TakeBack(); }
};

}  // namespace

qboolean VID_ScreenShot(const char *filename, int shot_type) {
  DirectPathsGuard directPaths;
  if (gpGlobals == nullptr || filename == nullptr || gpGlobals->width < 1 || gpGlobals->height < 1) return false;

  // The record and its pixels are the engine's from the start (a copy of an empty
  // header), so that its processing may replace them and FS_FreeImage may free them.
  rgbdata_t header{};
  header.width = static_cast<uint16_t>(gpGlobals->width);
  header.height = static_cast<uint16_t>(gpGlobals->height);
  header.type = PF_RGBA_32;
  header.flags = IMAGE_HAS_COLOR;
  const pixformat_desc_t *desc = gEngfuncs.Image_GetPFDesc(PF_RGBA_32);
  const int bpp = desc != nullptr && desc->bpp > 0 ? desc->bpp : 4;
  header.size = static_cast<size_t>(header.width) * header.height * bpp;
  rgbdata_t *r_shot = gEngfuncs.FS_CopyImage(&header);
  if (r_shot == nullptr) return false;
  if (r_shot->buffer == nullptr || r_shot->size < header.size) {
    gEngfuncs.FS_FreeImage(r_shot);
    return false;
  }

  // With render targets the finished frame lives in the screen target; after frame end
  // the scene target is bound, which holds no finished picture.
  GLint bound = 0;
  const bool fromScreenTarget = GL_RenderTargetsActive();
  if (fromScreenTarget) {
    pglGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GL_BindScreenTarget();
  }
  pglPixelStorei(GL_PACK_ALIGNMENT, 1);
  pglReadPixels(0, 0, r_shot->width, r_shot->height, GL_RGBA, GL_UNSIGNED_BYTE, r_shot->buffer);
  if (fromScreenTarget) pglBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));

  int width = 0, height = 0;
  unsigned int flags = IMAGE_FLIP_Y;
  switch (shot_type) {
    case 1:
    case 2:
      height = shot_type == 1 ? 480 : 200;
      width = static_cast<int>(std::lround(static_cast<double>(height) * gpGlobals->width / gpGlobals->height));
      flags |= IMAGE_RESAMPLE;
      break;
    case 3:
      width = 1024;
      height = 768;
      flags |= IMAGE_RESAMPLE | IMAGE_QUANTIZE;
      break;
    case 4:
      directPaths.Allow();
      break;
    default:
      break;
  }

  gEngfuncs.Image_Process(&r_shot, width, height, flags, 0.0f);
  const qboolean result = r_shot != nullptr ? gEngfuncs.FS_SaveImage(filename, r_shot) : false;
  directPaths.TakeBack();
  if (r_shot != nullptr) gEngfuncs.FS_FreeImage(r_shot);
  return result;
}
