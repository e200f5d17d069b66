// The stand-in engine's sprite file, a format of its own (little-endian). Version 1:
//
//   "QSPR"                        4 bytes
//   version                       uint32, 1
//   frame count                   uint32, 1 to kMaxSpriteFrames
//   per frame: a picture
//
// Version 2 adds the drawing settings and frames that are groups or angled sets:
//
//   "QSPR", version 2             as above
//   type                          uint32, the orientation: SPR_FWD_PARALLEL_UPRIGHT 0 to
//                                 SPR_FWD_PARALLEL_ORIENTED 4
//   texFormat                     uint32, SPR_NORMAL 0 to SPR_ALPHTEST 3
//   facecull                      uint32, SPR_CULL_FRONT 0 or SPR_CULL_NONE 1
//   frame count                   uint32, 1 to kMaxSpriteFrames
//   per frame: kind               uint32, SPR_SINGLE 0, SPR_GROUP 1, SPR_ANGLED 2
//     single:                     a picture
//     group:                      count (uint32, 1 to kMaxSpriteFrames), count cumulative
//                                 end times (float32 seconds, the first above 0, each above
//                                 the one before), count pictures
//     angled:                     count (uint32, exactly 8), 8 pictures, one per 45 degrees
//
//   a picture: width, height      uint32 each, 1 to kMaxSpriteSide
//              texels             width x height x 4 bytes: red, green, blue, alpha,
//                                 rows from the top
//
// Nothing follows the last frame. Version 1 draws as version 2 with type
// SPR_FWD_PARALLEL, texFormat SPR_NORMAL and facecull SPR_CULL_NONE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace host {

constexpr int kMaxSpriteFrames = 256;
constexpr int kMaxSpriteSide = 1024;
constexpr int kAngledSetFrames = 8;

struct SpriteFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// One frame of the sprite's frame list: a single picture, a group shown by time or an
// angled set shown by view direction, over `count` pictures from `first`.
struct SpriteEntry {
  int kind = SPR_SINGLE;  // spriteframetype_t
  int first = 0;
  int count = 1;
  std::vector<float> intervals;  // groups: cumulative end times
};

struct SpriteFile {
  int type = SPR_FWD_PARALLEL;       // sprite_orientation_t
  int tex_format = SPR_NORMAL;       // sprite_texformat_t
  int facecull = SPR_CULL_NONE;      // sprite_facecull_t
  std::vector<SpriteFrame> frames;   // every picture, in file order
  std::vector<SpriteEntry> entries;  // none: each picture is a single frame
};

// The frame list: the file's entries, or one single frame per picture.
std::vector<SpriteEntry> SpriteEntries(const SpriteFile &sprite);

// The sprite in the bytes, or nothing with the reason in *why.
std::optional<SpriteFile> ParseSpriteFile(const uint8_t *data, size_t size, std::string *why);
// Version 1 while the sprite needs nothing of version 2.
std::string EncodeSpriteFile(const SpriteFile &sprite);

}  // namespace host
