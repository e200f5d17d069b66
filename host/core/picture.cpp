/*
 * Converts pictures to and from PNG through stb_image and stb_image_write, and keeps a registry of
 * screen sources. EncodePng writes into memory through a callback, and DecodePng asks stb for four
 * channels whatever the file holds. SavePng builds on EncodePng and then writes the file. Each
 * ScreenRegistrar puts its source into a map keyed by order, and CurrentScreen asks the sources in
 * ascending order.
 */
#include "host/core/picture.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <map>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace host {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::map<int, ScreenSource> &Screens() {
  // A function-local static is built on first use, so registrars that run during static
  // initialisation in other files still find the map.
  static std::map<int, ScreenSource> screens;
  return screens;
}

// Always false, so a caller can refuse in one return statement; the reason is stored only when an
// error string was given.
bool Refuse(std::string *error, const std::string &why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::array<uint8_t, 4> Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes per pixel, row by row: in a picture 10 wide, pixel (3, 2) starts at (2 * 10 + 3) *
  // 4 = 92.
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::vector<uint8_t> EncodePng(const Picture &picture) {
  std::vector<uint8_t> png;
  if (picture.width <= 0 || picture.height <= 0) return png;
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  // The buffer must hold exactly width * height * 4 bytes: a 2 by 3 picture needs 24.
  if (picture.rgba.size() != stride * picture.height) return png;
  // The writer counts the filtered rows, a filter byte each, in an int.
  if ((stride + 1) * picture.height > static_cast<size_t>(INT_MAX)) return png;
  // The writer may call this several times, and each call appends the next piece of the file.
  const auto append = [](void *context, void *data, int size) {
    auto &out = *static_cast<std::vector<uint8_t> *>(context);
    const auto *bytes = static_cast<const uint8_t *>(data);
    out.insert(out.end(), bytes, bytes + size);
  };
  // A failed write empties the partial output, so every failure reads as an empty result.
  if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 4, picture.rgba.data(),
                              static_cast<int>(stride)))
    png.clear();
  return png;
}

bool DecodePng(const std::vector<uint8_t> &png, Picture *out, std::string *error) {
  if (png.size() < sizeof kPngSignature || std::memcmp(png.data(), kPngSignature, sizeof kPngSignature) != 0)
    return Refuse(error, "not a PNG file");
  // stb takes the length as an int.
  if (png.size() > static_cast<size_t>(INT_MAX)) return Refuse(error, "the PNG file is too large");
  int width = 0, height = 0, channels = 0;
  stbi_uc *pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    const char *reason = stbi_failure_reason();
    return Refuse(error, std::string("a damaged PNG file (") + (reason ? reason : "unreadable") + ")");
  }
  out->width = width;
  out->height = height;
  // Because four channels were requested, the buffer is width * height * 4 bytes whatever
  // `channels` reports.
  out->rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

bool SavePng(const Picture &picture, const std::string &path, std::string *error) {
  if (picture.width <= 0 || picture.height <= 0) {
    *error = "the picture is empty";
    return false;
  }
  const std::vector<uint8_t> png = EncodePng(picture);
  if (png.empty()) {
    *error = "the picture cannot be written as PNG";
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // The stream is checked after close, so a failure to open, write or flush all land here.
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

ScreenRegistrar::ScreenRegistrar(int order, ScreenSource source) { Screens()[order] = source; }

const Picture *CurrentScreen() {
  for (const auto &[order, source] : Screens()) {
    // The first source in ascending order that answers non-null supplies the screen.
    if (const Picture *picture = source()) return picture;
  }
  return nullptr;
}

}  // namespace host
