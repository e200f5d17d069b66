#include "host/core/picture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

namespace host {

namespace {

uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Get32(const uint8_t *p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc32(body.data(), body.size()));
}

std::map<int, ScreenSource> &Screens() {
  static std::map<int, ScreenSource> screens;
  return screens;
}

}  // namespace

std::array<uint8_t, 4> Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t at = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::vector<uint8_t> EncodePng(const Picture &picture) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(picture.width));
  Put32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  Chunk(out, "IHDR", header);

  // The raw rows, each after a filter byte of 0, in stored deflate blocks.
  std::vector<uint8_t> raw;
  const size_t stride = static_cast<size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), picture.rgba.begin() + y * stride, picture.rgba.begin() + (y + 1) * stride);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t block = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + block == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(block));
    z.push_back(static_cast<uint8_t>(block >> 8));
    z.push_back(static_cast<uint8_t>(~block));
    z.push_back(static_cast<uint8_t>(~block >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + block);
    at += block;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte_value : raw) {
    a = (a + byte_value) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

bool DecodeStoredPng(const std::vector<uint8_t> &png, Picture *out) {
  if (png.size() < 8 + 25 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  size_t at = 8;
  std::vector<uint8_t> z;
  int width = 0, height = 0;
  while (at + 12 <= png.size()) {
    const uint32_t length = Get32(&png[at]);
    if (length > png.size() - at - 12) return false;
    const char *type = reinterpret_cast<const char *>(&png[at + 4]);
    const uint8_t *data = &png[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0 && length == 13) {
      width = static_cast<int>(Get32(data));
      height = static_cast<int>(Get32(data + 4));
      if (data[8] != 8 || data[9] != 6) return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      z.insert(z.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (width <= 0 || height <= 0 || z.size() < 2) return false;
  std::vector<uint8_t> raw;
  size_t p = 2;
  for (;;) {
    if (p + 5 > z.size()) return false;
    const bool last = (z[p] & 1) != 0;
    if ((z[p] & 6) != 0) return false;  // only stored blocks
    const size_t block = z[p + 1] | (z[p + 2] << 8);
    p += 5;
    if (block > z.size() - p) return false;
    raw.insert(raw.end(), z.begin() + p, z.begin() + p + block);
    p += block;
    if (last) break;
  }
  const size_t stride = static_cast<size_t>(width) * 4;
  if (raw.size() != (stride + 1) * height) return false;
  out->width = width;
  out->height = height;
  out->rgba.clear();
  for (int y = 0; y < height; ++y) {
    if (raw[y * (stride + 1)] != 0) return false;
    out->rgba.insert(out->rgba.end(), raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
  }
  return true;
}

bool SavePng(const Picture &picture, const std::string &path, std::string *error) {
  if (picture.width <= 0 || picture.height <= 0) {
    *error = "the picture is empty";
    return false;
  }
  const std::vector<uint8_t> png = EncodePng(picture);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

ScreenRegistrar::ScreenRegistrar(int order, ScreenSource source) { Screens()[order] = source; }

const Picture *CurrentScreen() {
  for (const auto &[order, source] : Screens()) {
    if (const Picture *picture = source()) return picture;
  }
  return nullptr;
}

}  // namespace host
