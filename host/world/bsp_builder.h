// The drawn world built from the box world, as the engine's loader would hand it over:
// vertices, edges, planes, texture records, faces with their lighting samples, a BSP
// tree split only on the boxes' planes with the faces in the nodes of their planes, and
// leaves with their faces. Leaf 0 is solid and so is everything outside the world's
// bounds; leaves connected through open space see each other.
//
// Only boxes are drawn (a ramp is a brush of the collision world alone). Faces are the
// parts of the boxes' sides that border open space or liquid; a liquid shows its top.
// The world (entity 0) and each brush entity ("*1", "*2", ...) are brush models sharing
// the records; a brush entity's tree starts at its own head node.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/bsp_world.h"
#include "host/pmove/box_world.h"
#include "public/mathtypes.h"  // mplane_t, the plane layout of the world records

namespace host::world {

// A texture of the drawn world: its size, one solid colour, and the surface flags of the
// faces that wear it (0x4 | 0x20 for sky, 0x10 water, 0x100 alpha-tested, ...).
struct TextureDef {
  std::string name;
  int width = 64, height = 64;
  uint8_t r = 128, g = 128, b = 128;
  int flags = 0;
  uint8_t fog[4] = {};  // the texture's fog: red, green, blue, density
  // Optional layers of one colour each, at the texture's size: the fullbright (glowing)
  // layer and the detail texture.
  bool fullbright = false, detail = false;
  uint8_t fullbright_rgb[3] = {}, detail_rgb[3] = {};
};

// The textures named so far (`world texture`), in order; a name used by a box but never
// named is 64 x 64 grey. Liquids wear "!water".
std::vector<TextureDef> &Textures();
const TextureDef *FindTexture(const std::string &name);
constexpr char kWaterTexture[] = "!water";

// The model flag of the 32-bit layout: 32-bit edges and packed node children.
constexpr int kModelLargeLayout = 0x10000000;

struct BuildOptions {
  bool large = false;  // 32-bit edges and packed node children
  bool light = true;   // light data (off: none at all)
  bool bsp2 = false;   // version "BSP2"
};

// Everything built, owned here; the model records point into it.
class BspWorld {
 public:
  // Builds the records of the box world into `world` (the world model) and the brush
  // entities' models. An empty answer on success, else why not.
  std::string Build(const BoxWorld &box, const BuildOptions &options, model_t *world, poolhandle_t pool);

  model_t *WorldModel() const { return world_; }
  // The brush model of each box-world entity with brushes, by entity index.
  const std::map<size_t, model_t *> &EntityModels() const { return entity_models_; }

  // World units per lightmap sample of a face.
  int SampleSize(const msurface_t *surf) const;
  // The leaf holding a point, walking down from `node` of `model`.
  static mleaf_t *PointInLeaf(const float *point, mnode_t *node, const model_t *model);
  // Whether a leaf the box touches (walking down from `node` of `model`) has its bit in
  // `visbits` (bit i = leaf i + 1).
  static bool BoxVisible(const float *mins, const float *maxs, const uint8_t *visbits, mnode_t *node,
                         const model_t *model);
  // The PVS of the leaves near a point: every leaf connected through open space with a
  // leaf within `radius` of it (bit i = leaf i + 1); `full` marks every leaf.
  int FatPVS(const float *org, float radius, uint8_t *buffer, bool merge, bool full) const;
  // The texture records' descriptions, by index of the world's texture list.
  const std::vector<TextureDef> &TextureDefs() const { return texture_defs_; }
  int VisBytes() const { return (world_ != nullptr ? world_->numleafs + 7 : 7) / 8; }
  // The face a line from start to end meets first on a model, or null.
  msurface_t *TraceSurface(const model_t *model, const float *start, const float *end) const;

 private:
  struct Face {
    int axis = 0;
    float coord = 0.0f;
    bool back = false;  // faces -axis
    float lo[2] = {}, hi[2] = {};
    int texture = 0;
    int flags = 0;
    BrushLight light;
  };
  struct Cell {
    float mins[3], maxs[3];
  };
  struct Volume {
    Vec3 mins, maxs;
    int contents;  // CONT_SOLID or a liquid's
  };
  // A child: a node index, or -1 - leaf index.
  struct TreeInput {
    std::vector<size_t> volumes;
    std::vector<size_t> faces;
  };

  int TextureIndex(const std::string &name);
  void IndexSolids(const std::vector<Volume> &solids);
  template <typename Each>
  static void ForEachBucket(const Vec3 &mins, const Vec3 &maxs, Each each);
  int TexinfoFor(int texture, int axis);
  int PlaneFor(int axis, float coord);
  void AddBoxFaces(const std::vector<Volume> &solids, size_t self, const Vec3 &bounds_mins, const Vec3 &bounds_maxs,
                   const Brush &brush, bool clip_to_bounds);
  int BuildTree(const Cell &cell, const TreeInput &input, int parent, bool outside_solid);
  int MakeLeaf(const Cell &cell, int contents, int parent);
  void EmitSurface(const Face &face, const Cell &cell, int plane);
  void ConnectLeaves(int first_leaf, int last_leaf);
  // Turns the build's indices into the engine's pointers and fills in the world model
  // (bsp_fixup.cpp).
  std::string Finish(const BuildOptions &options, model_t *world, poolhandle_t pool);

  // Build scratch.
  std::map<int64_t, std::vector<size_t>> buckets_;  // solids by the squares they touch
  std::vector<Volume> volumes_;
  std::vector<Face> faces_;
  Vec3 bounds_mins_{}, bounds_maxs_{};

  // The records.
  std::vector<TextureDef> texture_defs_;
  std::vector<texture_t> textures_;
  std::vector<texture_t *> texture_ptrs_;
  std::vector<mtexinfo_t> texinfo_;
  std::map<std::pair<int, int>, int> texinfo_index_;
  std::vector<mplane_t> planes_;
  std::map<std::pair<int, float>, int> plane_index_;
  std::vector<mvertex_t> vertexes_;
  std::vector<medge16_t> edges16_;
  std::vector<medge32_t> edges32_;
  std::vector<int> surfedges_;
  std::vector<msurface_t> surfaces_;
  std::vector<mextrasurf_t> extras_;
  std::vector<int> sample_sizes_;
  std::vector<size_t> sample_offsets_;  // into lightdata_, SIZE_MAX for none
  std::vector<color24> lightdata_;
  std::vector<mnode_t> nodes_;
  struct NodeBuild {
    int children[2];
    int plane;
    unsigned first_surface, num_surfaces;
    Cell cell;
    int parent;
  };
  std::vector<NodeBuild> node_build_;
  struct LeafBuild {
    int contents;
    Cell cell;
    int parent;
  };
  std::vector<LeafBuild> leaf_build_;
  std::vector<mleaf_t> leafs_;
  std::vector<msurface_t *> marksurfaces_;
  std::vector<int> component_;  // per leaf
  std::vector<uint8_t> visdata_;
  model_t *world_ = nullptr;
  std::map<size_t, model_t *> entity_models_;
  size_t world_surfaces_ = 0;
  int world_leafs_ = 0;  // leaves 1 .. world_leafs_ belong to the world's tree
};

}  // namespace host::world
