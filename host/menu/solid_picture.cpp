/*
 * Produces the bytes of a one-colour picture file for a path. The extension, compared without
 * regard to letter case, chooses between an uncompressed BMP written here and a PNG made by
 * filling an RGBA Picture and passing it to EncodePng. Sizes outside 1 to MenuPictures::kMaxSide
 * are refused before either encoder runs.
 */
#include "host/menu/solid_picture.h"

#include <string>

#include "host/core/picture.h"
#include "host/core/little_endian.h"
#include "host/menu/pictures.h"

namespace host {

namespace {

// An uncompressed 24-bit BMP: a 14-byte file header, a 40-byte information header, then
// the rows from the bottom, each padded to four bytes.
std::vector<uint8_t> Bmp(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  // The row stride rounds 3 bytes per pixel up to a multiple of four: width 5 gives 15, rounded to
  // 16.
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t pixels = row * static_cast<uint32_t>(height);
  std::vector<uint8_t> out = {'B', 'M'};
  // The file size field is the 54 header bytes plus the pixel data.
  PutLittleEndian(out, 54 + pixels, 4);
  PutLittleEndian(out, 0, 4);
  // Pixel data starts right after the two headers, at 14 + 40 bytes.
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(height), 4);
  PutLittleEndian(out, 1, 2);   // planes
  PutLittleEndian(out, 24, 2);  // bits a pixel
  PutLittleEndian(out, 0, 4);   // no compression
  PutLittleEndian(out, pixels, 4);
  PutLittleEndian(out, 2835, 4);  // 72 dots an inch, both ways
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    // Pixels are stored blue, green, red, and because every row holds the same colour the
    // bottom-up row order needs no handling.
    for (int x = 0; x < width; ++x) out.insert(out.end(), {b, g, r});
    // Pads each row with zeros up to the stride, so width 5 adds one byte.
    out.resize(out.size() + (row - static_cast<uint32_t>(width) * 3), 0);
  }
  return out;
}

bool HasExtension(std::string_view path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  const std::string_view tail = path.substr(path.size() - extension.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    // Only the path's ASCII capitals are lowercased, so extension must be passed in lowercase:
    // "PIC.BMP" matches ".bmp".
    const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
    if (c != extension[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> SolidPicture(std::string_view path, int width, int height, uint8_t r, uint8_t g,
                                                 uint8_t b) {
  if (width < 1 || height < 1 || width > MenuPictures::kMaxSide || height > MenuPictures::kMaxSide) return std::nullopt;
  if (HasExtension(path, ".bmp")) return Bmp(width, height, r, g, b);
  if (!HasExtension(path, ".png")) return std::nullopt;
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.reserve(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
  return EncodePng(picture);
}

}  // namespace host
