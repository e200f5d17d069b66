// The stand-in engine's image services for renderers: decoded images (rgbdata_t) loaded
// from in-memory fixtures or from TGA files of the game folder, saved images captured
// for inspection, copying, freeing, processing (force-RGBA, flips, resampling), the
// pixel-format table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image.h"
#include "host/gl/gl_video.h"

namespace host::gl {

// An image a test or scenario offers under a name to FS_LoadImage (names ignore case).
void AddImageFixture(const std::string &name, pixformat_t type, int width, int height,
                     const std::vector<uint8_t> &pixels, unsigned int flags);
void ClearImageFixtures();

// What FS_SaveImage was given, in order.
struct SavedImage {
  std::string name;
  int width = 0, height = 0;
  pixformat_t type = PF_UNKNOWN;
  unsigned int flags = 0;
  std::vector<uint8_t> pixels;
};
const std::vector<SavedImage> &SavedImages();
void ClearSavedImages();

// Images handed out and not yet freed.
size_t LiveImages();

// The studio texture pixels the next "#....mdl" image is decoded from.
void Image_SetMDLPointer(byte *p);
rgbdata_t *FS_LoadImage(const char *filename, const byte *buffer, size_t size);
qboolean FS_SaveImage(const char *filename, rgbdata_t *pix);
rgbdata_t *FS_CopyImage(rgbdata_t *in);
void FS_FreeImage(rgbdata_t *pack);
qboolean Image_Process(rgbdata_t **pix, int width, int height, unsigned int flags, float bumpscale);
const pixformat_desc_t *Image_GetPFDesc(int idx);
size_t Image_CalcImageSize(int type, int width, int height, int depth);

}  // namespace host::gl
