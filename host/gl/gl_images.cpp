/*
 * Implements the image services the renderer calls. Images are loaded as rgbdata_t from
 * studio-model texture data, raw TGA bytes, named fixtures or game-folder files. The services also
 * capture saved images, copy, free and convert images, and describe pixel formats. Every image
 * made goes through NewImage, which counts it in g_live, and FS_FreeImage counts it back down, so
 * LiveImages reports images not yet freed. Image_SetMDLPointer must come before loading a
 * "#...mdl" name, and the decoder clears that pointer once used. Image_Process converts any
 * uncompressed format to RGBA, then applies luma masking, resampling, rotation and flips in that
 * order, replacing the pixels in place.
 */
#include "host/gl/gl_images.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "engine/studio.h"
#include "host/core/engine.h"

namespace host::gl {

namespace {

// Indexed directly by pixformat_t (see Bpp and Image_GetPFDesc), so the entry order must follow
// the enum. A bpp of 0 marks formats that the per-pixel paths cannot handle.
const pixformat_desc_t kFormats[PF_TOTALCOUNT] = {
    {PF_UNKNOWN, "raw", RF_RGBA, 0},
    {PF_INDEXED_24, "pal 24", RF_LUMINANCE, 1},
    {PF_INDEXED_32, "pal 32", RF_LUMINANCE, 1},
    {PF_RGBA_32, "RGBA 32", RF_RGBA, 4},
    {PF_BGRA_32, "BGRA 32", RF_BGRA, 4},
    {PF_RGB_24, "RGB 24", RF_RGBA, 3},
    {PF_BGR_24, "BGR 24", RF_BGR, 3},
    {PF_LUMINANCE, "LUM 8", RF_LUMINANCE, 1},
    {PF_DXT1, "DXT1", RF_COMPRESSED, 0},
    {PF_DXT3, "DXT3", RF_COMPRESSED, 0},
    {PF_DXT5, "DXT5", RF_COMPRESSED, 0},
    {PF_ATI2, "ATI2", RF_COMPRESSED, 0},
    {PF_BC4_SIGNED, "BC4s", RF_COMPRESSED, 0},
    {PF_BC4_UNSIGNED, "BC4u", RF_COMPRESSED, 0},
    {PF_BC5_SIGNED, "BC5s", RF_COMPRESSED, 0},
    {PF_BC5_UNSIGNED, "BC5u", RF_COMPRESSED, 0},
    {PF_BC6H_SIGNED, "BC6Hs", RF_COMPRESSED, 0},
    {PF_BC6H_UNSIGNED, "BC6Hu", RF_COMPRESSED, 0},
    {PF_BC7_UNORM, "BC7", RF_COMPRESSED, 0},
    {PF_BC7_SRGB, "BC7 sRGB", RF_COMPRESSED, 0},
    {PF_KTX2_RAW, "KTX2", RF_COMPRESSED, 0},
};

struct Fixture {
  pixformat_t type;
  int width, height;
  std::vector<uint8_t> pixels;
  unsigned int flags;
};

// Keyed by the lower-cased name, so lookups ignore case.
std::map<std::string, Fixture> g_fixtures;
std::vector<SavedImage> g_saved;
// Images made by NewImage minus those passed to FS_FreeImage.
size_t g_live = 0;

std::string Lower(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Out-of-range types give 0, which callers treat as unsupported.
int Bpp(int type) { return type >= 0 && type < PF_TOTALCOUNT ? kFormats[type].bpp : 0; }

// The buffer is zero-filled when size is non-zero and null otherwise. Width and height are cut to
// 16 bits, depth is 1, and the palette stays null from value-initialisation.
rgbdata_t *NewImage(pixformat_t type, int width, int height, size_t size, unsigned int flags) {
  auto *pic = new rgbdata_t{};
  pic->width = static_cast<uint16_t>(width);
  pic->height = static_cast<uint16_t>(height);
  pic->depth = 1;
  pic->type = type;
  pic->flags = flags;
  pic->size = size;
  pic->buffer = size != 0 ? new byte[size]() : nullptr;
  ++g_live;
  return pic;
}

// An uncompressed true-colour TGA (kinds 2 and 3), rows bottom-up unless the descriptor
// says otherwise. Anything else, or data cut short, is not an image.
rgbdata_t *DecodeTga(const byte *data, size_t size) {
  // The header is 18 bytes. Width (bytes 12-13) and height (bytes 14-15) are little-endian, and
  // bit 5 of byte 17 marks top-down rows. Kind 2 must be 24 or 32 bits; kind 3 must be 8 bits.
  if (data == nullptr || size < 18) return nullptr;
  const int id_length = data[0];
  const int colormap_type = data[1];
  const int kind = data[2];
  const int width = data[12] | (data[13] << 8);
  const int height = data[14] | (data[15] << 8);
  const int bits = data[16];
  const bool top_down = (data[17] & 0x20) != 0;
  if (colormap_type != 0 || (kind != 2 && kind != 3) || width == 0 || height == 0) return nullptr;
  if (!((kind == 2 && (bits == 24 || bits == 32)) || (kind == 3 && bits == 8))) return nullptr;
  const size_t pixel = static_cast<size_t>(bits / 8);
  const size_t offset = 18 + static_cast<size_t>(id_length);
  // need is the exact pixel payload after the header and ID field; a 4x2 image at 24 bits needs 24
  // bytes. Testing offset > size first keeps size - offset from wrapping around.
  const size_t need = static_cast<size_t>(width) * height * pixel;
  if (offset > size || size - offset < need) return nullptr;

  // Kind 3 is greyscale, so only kind 2 claims colour; alpha is claimed only for 32-bit data.
  unsigned int flags = kind == 2 ? IMAGE_HAS_COLOR : 0;
  if (bits == 32) flags |= IMAGE_HAS_ALPHA;
  rgbdata_t *pic = NewImage(PF_RGBA_32, width, height, static_cast<size_t>(width) * height * 4, flags);
  const byte *src = data + offset;
  for (int y = 0; y < height; ++y) {
    // Output rows are top-down: for a bottom-up file of height 3, output row 0 comes from stored
    // row 2.
    const int row = top_down ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const byte *in = src + (static_cast<size_t>(row) * width + x) * pixel;
      byte *out = pic->buffer + (static_cast<size_t>(y) * width + x) * 4;
      if (kind == 3) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
      } else {
        // TGA stores blue, green, red (then alpha); these are reordered to RGBA.
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = bits == 32 ? in[3] : 255;
      }
    }
  }
  return pic;
}

// The image in RGBA, whatever its kind; false for compressed kinds.
bool ToRgba(const rgbdata_t *pic, std::vector<uint8_t> *out) {
  // count covers every depth slice, and the buffer must hold count*bpp bytes. Indexed pixels use
  // the palette with a stride of 3 or 4; with no palette, the index itself becomes a grey value.
  const size_t count = static_cast<size_t>(pic->width) * pic->height * std::max<int>(pic->depth, 1);
  const int bpp = Bpp(pic->type);
  if (bpp == 0 || pic->buffer == nullptr || pic->size < count * bpp) return false;
  out->resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const byte *in = pic->buffer + i * bpp;
    uint8_t *o = &(*out)[i * 4];
    switch (pic->type) {
      case PF_RGBA_32: std::memcpy(o, in, 4); break;
      case PF_BGRA_32:
        o[0] = in[2];
        o[1] = in[1];
        o[2] = in[0];
        o[3] = in[3];
        break;
      case PF_RGB_24:
        o[0] = in[0];
        o[1] = in[1];
        o[2] = in[2];
        o[3] = 255;
        break;
      case PF_BGR_24:
        o[0] = in[2];
        o[1] = in[1];
        o[2] = in[0];
        o[3] = 255;
        break;
      case PF_LUMINANCE:
        o[0] = o[1] = o[2] = in[0];
        o[3] = 255;
        break;
      case PF_INDEXED_24:
      case PF_INDEXED_32: {
        const int stride = pic->type == PF_INDEXED_32 ? 4 : 3;
        if (pic->palette != nullptr) {
          const byte *p = pic->palette + in[0] * stride;
          o[0] = p[0];
          o[1] = p[1];
          o[2] = p[2];
          o[3] = stride == 4 ? p[3] : 255;
        } else {
          o[0] = o[1] = o[2] = in[0];
          o[3] = 255;
        }
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Frees the old buffer and copies in the new bytes, setting depth and numMips to 1. The palette
// and flags are left as they were.
void ReplacePixels(rgbdata_t *pic, pixformat_t type, int width, int height, std::vector<uint8_t> pixels) {
  delete[] pic->buffer;
  pic->buffer = new byte[pixels.size()];
  std::memcpy(pic->buffer, pixels.data(), pixels.size());
  pic->size = pixels.size();
  pic->type = type;
  pic->width = static_cast<uint16_t>(width);
  pic->height = static_cast<uint16_t>(height);
  pic->depth = 1;
  pic->numMips = 1;
}

}  // namespace

void AddImageFixture(const std::string &name, pixformat_t type, int width, int height,
                     const std::vector<uint8_t> &pixels, unsigned int flags) {
  // A later fixture under the same name, in any case, replaces the earlier one; the pixels are
  // copied.
  g_fixtures[Lower(name)] = Fixture{type, width, height, pixels, flags};
}

void ClearImageFixtures() { g_fixtures.clear(); }
const std::vector<SavedImage> &SavedImages() { return g_saved; }
void ClearSavedImages() { g_saved.clear(); }
size_t LiveImages() { return g_live; }

namespace {

// Set by the renderer, then used and cleared by the next studio texture decode.
const byte *g_mdl_pixels = nullptr;  // Image_SetMDLPointer

// A studio model's embedded texture: the texture record in `buffer`, its 8-bit indices
// and 768-byte palette at the pointer the renderer set. Index 255 of a masked texture
// is transparent.
rgbdata_t *DecodeStudioTexture(const byte *buffer, size_t size) {
  // Needs the pointer to be set and the buffer to hold a full texture record. Width and height
  // must each be 1..4096.
  if (g_mdl_pixels == nullptr || size < sizeof(mstudiotexture_t)) return nullptr;
  mstudiotexture_t record;
  std::memcpy(&record, buffer, sizeof(record));
  if (record.width <= 0 || record.height <= 0 || record.width > 4096 || record.height > 4096) return nullptr;
  const size_t count = static_cast<size_t>(record.width) * record.height;
  if (size < count + 848) return nullptr;
  const bool masked = (record.flags & STUDIOTEX_MASKED) != 0;
  rgbdata_t *pic = NewImage(PF_RGBA_32, record.width, record.height, count * 4, masked ? IMAGE_HAS_ALPHA : 0);
  // Indices are read from g_mdl_pixels, and the palette follows them at offset count.
  const byte *palette = g_mdl_pixels + count;
  for (size_t i = 0; i < count; ++i) {
    const byte index = g_mdl_pixels[i];
    // Each index selects 3 palette bytes; index 2 copies palette bytes 6..8. Alpha is 0 only for
    // index 255 in a masked texture.
    std::memcpy(pic->buffer + i * 4, palette + index * 3, 3);
    pic->buffer[i * 4 + 3] = masked && index == 255 ? 0 : 255;
  }
  // Cleared so that each Image_SetMDLPointer serves a single decode.
  g_mdl_pixels = nullptr;
  return pic;
}

}  // namespace

void Image_SetMDLPointer(byte *p) { g_mdl_pixels = p; }

// Precedence runs as follows. A name starting with '#' and ending in ".mdl" decodes a studio
// texture from buffer. Any other call with a buffer decodes that buffer as TGA. Without a buffer,
// a fixture is tried by case-insensitive name, and then the game-folder file is decoded as TGA.
rgbdata_t *FS_LoadImage(const char *filename, const byte *buffer, size_t size) {
  if (filename == nullptr) return nullptr;
  const size_t length = std::strlen(filename);
  if (filename[0] == '#' && length > 4 && std::strcmp(filename + length - 4, ".mdl") == 0)
    return buffer != nullptr ? DecodeStudioTexture(buffer, size) : nullptr;
  if (buffer != nullptr) return DecodeTga(buffer, size);

  auto it = g_fixtures.find(Lower(filename));
  if (it != g_fixtures.end()) {
    const Fixture &f = it->second;
    // Each load returns a fresh copy, so freeing it leaves the fixture intact.
    rgbdata_t *pic = NewImage(f.type, f.width, f.height, f.pixels.size(), f.flags);
    if (!f.pixels.empty()) std::memcpy(pic->buffer, f.pixels.data(), f.pixels.size());
    return pic;
  }
  const auto file = Engine().files.Load(filename);
  if (!file) return nullptr;
  return DecodeTga(file->data(), file->size());
}

// Writes nothing to disk: it copies size bytes of the buffer and the header fields into g_saved,
// and the image stays with the caller.
qboolean FS_SaveImage(const char *filename, rgbdata_t *pix) {
  if (filename == nullptr || pix == nullptr || pix->buffer == nullptr) return false;
  SavedImage saved;
  saved.name = filename;
  saved.width = pix->width;
  saved.height = pix->height;
  saved.type = pix->type;
  saved.flags = pix->flags;
  saved.pixels.assign(pix->buffer, pix->buffer + pix->size);
  g_saved.push_back(std::move(saved));
  return true;
}

// NewImage supplies a fresh, counted buffer of in->size. All fields of in are then copied over,
// the new buffer pointer is put back, and the bytes are copied into it.
rgbdata_t *FS_CopyImage(rgbdata_t *in) {
  if (in == nullptr) return nullptr;
  rgbdata_t *out = NewImage(in->type, in->width, in->height, in->size, in->flags);
  const uint8_t *keep_buffer = out->buffer;
  *out = *in;
  out->buffer = const_cast<byte *>(keep_buffer);
  if (in->size != 0 && in->buffer != nullptr) std::memcpy(out->buffer, in->buffer, in->size);
  out->palette = nullptr;
  if (in->palette != nullptr) {
    // The palette is duplicated, 1024 bytes for PF_INDEXED_32 and 768 otherwise.
    const size_t bytes = in->type == PF_INDEXED_32 ? 1024 : 768;
    out->palette = new byte[bytes];
    std::memcpy(out->palette, in->palette, bytes);
  }
  return out;
}

// A null image is ignored; otherwise the buffer, palette and record are released and the live
// count drops.
void FS_FreeImage(rgbdata_t *pack) {
  if (pack == nullptr) return;
  delete[] pack->buffer;
  delete[] pack->palette;
  delete pack;
  --g_live;
}

// bumpscale is not used. Without any of the six flags tested below, the image is left untouched
// and true is returned, even for compressed formats.
qboolean Image_Process(rgbdata_t **pix, int width, int height, unsigned int flags, float bumpscale) {
  if (pix == nullptr || *pix == nullptr) return false;
  rgbdata_t *pic = *pix;
  const bool wants_work =
      (flags & (IMAGE_FORCE_RGBA | IMAGE_FLIP_X | IMAGE_FLIP_Y | IMAGE_ROT_90 | IMAGE_RESAMPLE | IMAGE_MAKE_LUMA)) != 0;
  if (!wants_work) return true;

  std::vector<uint8_t> rgba;
  if (!ToRgba(pic, &rgba)) return false;  // compressed data cannot be worked on here
  if ((flags & IMAGE_MAKE_LUMA) != 0 && (pic->type == PF_INDEXED_24 || pic->type == PF_INDEXED_32)) {
    // The luma layer: the fullbright indices 225 to 254 keep their colour, all else is black.
    const size_t count = rgba.size() / 4;
    for (size_t i = 0; i < count && i < pic->size; ++i) {
      // The index is read from the original buffer, stepping by bpp (1 for both indexed formats),
      // so the luma test uses palette indices rather than converted colours.
      const byte index = pic->buffer[i * Bpp(pic->type)];
      if (index < 225 || index > 254) rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 0;
    }
    // Cleared so the image no longer reports a pending luma request.
    pic->flags &= ~IMAGE_MAKE_LUMA;
  }
  int w = pic->width, h = pic->height;

  // Nearest-neighbour sampling: destination (x,y) takes source (x*w/width, y*h/height), computed
  // in 64 bits. Going from 4 wide to 2 wide takes source columns 0 and 2. A non-positive or
  // unchanged target size skips this step.
  if (flags & IMAGE_RESAMPLE && width > 0 && height > 0 && (width != w || height != h)) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      const int sy = static_cast<int>(static_cast<int64_t>(y) * h / height);
      for (int x = 0; x < width; ++x) {
        const int sx = static_cast<int>(static_cast<int64_t>(x) * w / width);
        std::memcpy(&out[(static_cast<size_t>(y) * width + x) * 4], &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
      }
    }
    rgba.swap(out);
    w = width;
    h = height;
  }
  // Source (x,y) goes to row x, column h-1-y of an image h wide, so the top-left pixel lands
  // top-right (a clockwise quarter turn); w and h then swap.
  if (flags & IMAGE_ROT_90) {
    std::vector<uint8_t> out(rgba.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        std::memcpy(&out[(static_cast<size_t>(x) * h + (h - 1 - y)) * 4], &rgba[(static_cast<size_t>(y) * w + x) * 4],
                    4);
    rgba.swap(out);
    std::swap(w, h);
  }
  // Mirrors each row pixel by pixel; the middle column of an odd width stays where it is.
  if (flags & IMAGE_FLIP_X) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x)
        std::swap_ranges(&rgba[(static_cast<size_t>(y) * w + x) * 4], &rgba[(static_cast<size_t>(y) * w + x) * 4 + 4],
                         &rgba[(static_cast<size_t>(y) * w + (w - 1 - x)) * 4]);
  }
  // Swaps whole rows from the outside in, leaving the middle row of an odd height in place.
  if (flags & IMAGE_FLIP_Y) {
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h / 2; ++y)
      std::swap_ranges(&rgba[y * stride], &rgba[y * stride] + stride, &rgba[(h - 1 - y) * stride]);
  }
  // The image becomes PF_RGBA_32 at the final width and height, with a single mip.
  ReplacePixels(pic, PF_RGBA_32, w, h, std::move(rgba));
  return true;
}

// Out-of-range indices give the PF_UNKNOWN entry, so the result is never null.
const pixformat_desc_t *Image_GetPFDesc(int idx) {
  if (idx < 0 || idx >= PF_TOTALCOUNT) idx = PF_UNKNOWN;
  return &kFormats[idx];
}

// Dimensions below 1 count as 1. Block formats round up to 4x4 blocks, 8 bytes a block for DXT1
// and BC4 and 16 for the others: DXT5 at 10x6 is 3*2*16 = 96 bytes. Other formats use bpp, giving
// 0 where the table's bpp is 0.
size_t Image_CalcImageSize(int type, int width, int height, int depth) {
  const size_t w = static_cast<size_t>(std::max(width, 1));
  const size_t h = static_cast<size_t>(std::max(height, 1));
  const size_t d = static_cast<size_t>(std::max(depth, 1));
  switch (type) {
    case PF_DXT1:
    case PF_BC4_SIGNED:
    case PF_BC4_UNSIGNED: return ((w + 3) / 4) * ((h + 3) / 4) * d * 8;
    case PF_DXT3:
    case PF_DXT5:
    case PF_ATI2:
    case PF_BC5_SIGNED:
    case PF_BC5_UNSIGNED:
    case PF_BC6H_SIGNED:
    case PF_BC6H_UNSIGNED:
    case PF_BC7_UNORM:
    case PF_BC7_SRGB: return ((w + 3) / 4) * ((h + 3) / 4) * d * 16;
    default: return w * h * d * static_cast<size_t>(Bpp(type));
  }
}

}  // namespace host::gl
