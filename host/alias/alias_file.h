// The one generator of alias (vertex-animated) model files and the engine's loader of
// them. A file is the 84-byte header, the skins (single images, or groups with their
// intervals), the texture coordinates and the triangles in the layout the renderer reads
// from the load buffer, then a frame section of the stand-in's own layout:
//
//   per frame: int32 poses (1: a single frame), poses x float cumulative intervals
//   (groups only), then per pose: trivertex bboxmin, trivertex bboxmax, char name[16],
//   numverts x trivertex (byte position, normal index)
//
// The loader parses the header and the frame section into an aliashdr_t (poses in the
// model's pool); it checks what it reads itself, no more: counts and offsets inside the
// file, groups of at least one pose, intervals increasing. The skins, texture
// coordinates and triangles are the renderer's to check.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alias.h"
#include "engine/model.h"

namespace host::alias {

constexpr int32_t kIdent = 0x4f504449;  // "IDPO"
constexpr int32_t kVersion = 6;
constexpr size_t kHeaderSize = 84;

struct SkinSpec {
  bool group = false;
  std::vector<float> intervals;              // groups: one per image
  std::vector<std::vector<uint8_t>> images;  // skinwidth x skinheight palette indices each
};

struct StVert {
  int32_t onseam = 0, s = 0, t = 0;
};

struct Triangle {
  int32_t facesfront = 1;
  std::array<int32_t, 3> v{};
};

using Pose = std::vector<std::array<float, 3>>;  // one position per vertex, model units

struct FrameSpec {
  std::string name = "frame";
  std::vector<float> intervals;  // cumulative, one per pose; empty for a single frame
  std::vector<Pose> poses;
};

struct AliasSpec {
  std::array<float, 3> scale{1, 1, 1};
  std::array<float, 3> scale_origin{0, 0, 0};
  int skinwidth = 8, skinheight = 8;
  int flags = 0;
  std::vector<SkinSpec> skins;
  std::vector<StVert> stverts;
  std::vector<Triangle> triangles;
  std::vector<FrameSpec> frames;
  // Header counts written in place of the true ones, to make damaged files.
  std::optional<int32_t> numskins, numverts, numframes;
};

// The file; each vertex's normal index is the table entry nearest to its direction from
// the centre of the pose's box.
std::vector<uint8_t> Write(const AliasSpec &spec);

// Byte offsets of the parts of a written file, so that a test can damage them.
struct Layout {
  size_t skins = kHeaderSize, stverts = 0, triangles = 0, frames = 0;
};
Layout LayoutOf(const AliasSpec &spec);

// Presets of "make model": "alias_box" (a box of 64 units around its origin, scale 0.25
// and origin -32, an 8 x 8 skin whose left half is index 100 and right half the
// fullbright index 240, a single frame and a group of two poses), "alias_skins" (a single
// skin, skin groups of 2 and of 5 images, two frames).
std::optional<AliasSpec> Preset(std::string_view name);
std::vector<std::string> PresetNames();

// Parses a file into a header allocated from `pool` (with its pose arrays); null with the
// reason in *why when the file is damaged.
aliashdr_t *Load(const uint8_t *data, size_t size, uint32_t pool, std::string *why);

// A file whose first bytes say it is an alias model.
bool LooksLikeAlias(const std::vector<uint8_t> &bytes);

}  // namespace host::alias
