// The stand-in engine's sprite file, a format of its own (little-endian):
//
//   "QSPR"                        4 bytes
//   version                       uint32, 1
//   frame count                   uint32, 1 to kMaxSpriteFrames
//   per frame: width, height      uint32 each, 1 to kMaxSpriteSide
//              texels             width x height x 4 bytes: red, green, blue, alpha,
//                                 rows from the top
//
// Nothing follows the last frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

constexpr int kMaxSpriteFrames = 256;
constexpr int kMaxSpriteSide = 1024;

struct SpriteFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

struct SpriteFile {
  std::vector<SpriteFrame> frames;
};

// The sprite in the bytes, or nothing with the reason in *why.
std::optional<SpriteFile> ParseSpriteFile(const uint8_t *data, size_t size, std::string *why);
std::string EncodeSpriteFile(const SpriteFile &sprite);

}  // namespace host
