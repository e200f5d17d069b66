/*
 * Turns the builder's index-based records into the engine's pointer-linked world model. Finish
 * first enforces the 16-bit limits and narrows the edges. It then rewrites the texture, plane,
 * texinfo, node and leaf references as pointers into this object's own vectors, so none of those
 * vectors may grow or reallocate after the call. It clears the model record except for its name
 * and points the record's arrays at the vectors. Last, it files each face under the leaves that
 * see it, using PointInLeaf, which is why the nodes must be complete before that pass.
 */
#include "host/world/bsp_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::world {

// The build keeps indices where the engine's records hold pointers; once every record is
// in its final home the indices become pointers into it and the world model is filled in.
std::string BspWorld::Finish(const BuildOptions &options, model_t *world, poolhandle_t pool) {
  // In the 16-bit layout, vertex and face indices must fit in uint16_t. Once the vertex count has
  // passed this check, narrowing each edge's two vertex numbers loses nothing.
  if (!options.large) {
    if (vertexes_.size() > 65535) return "more than 65535 vertices: build with the 32-bit layout (large)";
    if (surfaces_.size() > 65535) return "more than 65535 faces: build with the 32-bit layout (large)";
    edges16_.reserve(edges32_.size());
    for (const medge32_t &e : edges32_)
      edges16_.push_back({{static_cast<uint16_t>(e.v[0]), static_cast<uint16_t>(e.v[1])}, 0});
  }

  // Textures.
  textures_.resize(texture_defs_.size());
  for (size_t i = 0; i < texture_defs_.size(); ++i) {
    texture_t &t = textures_[i];
    t = texture_t{};
    std::strncpy(t.name, texture_defs_[i].name.c_str(), sizeof(t.name) - 1);
    t.width = static_cast<unsigned>(texture_defs_[i].width);
    t.height = static_cast<unsigned>(texture_defs_[i].height);
  }
  for (texture_t &t : textures_) texture_ptrs_.push_back(&t);
  // During the build, the texture field holds an index cast to a pointer. Here it becomes the
  // address of that entry in textures_; the plane and texinfo fields of each surface are rewritten
  // the same way below.
  for (mtexinfo_t &info : texinfo_) info.texture = &textures_[reinterpret_cast<intptr_t>(info.texture)];

  // Surfaces.
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    msurface_t &s = surfaces_[i];
    s.plane = &planes_[reinterpret_cast<intptr_t>(s.plane)];
    s.texinfo = &texinfo_[reinterpret_cast<intptr_t>(s.texinfo)];
    // extras_ and surfaces_ are parallel by index, and each entry is linked to its partner.
    s.info = &extras_[i];
    extras_[i].surf = &s;
    // A sample offset of SIZE_MAX marks a face with no light samples. With light off, every face
    // gets null.
    s.samples = options.light && sample_offsets_[i] != SIZE_MAX ? &lightdata_[sample_offsets_[i]] : nullptr;
  }

  // Leaves.
  leafs_.resize(leaf_build_.size());
  nodes_.resize(node_build_.size());
  // Non-negative children are node indices, and a negative child n is leaf -1-n, so -1 is leaf 0
  // and -3 is leaf 2. Leaf pointers are cast to mnode_t, and readers tell them apart by negative
  // contents.
  auto child_ptr = [&](int child) -> mnode_t * {
    if (child >= 0) return &nodes_[child];
    return reinterpret_cast<mnode_t *>(&leafs_[-1 - child]);
  };
  for (size_t i = 0; i < leaf_build_.size(); ++i) {
    mleaf_t &leaf = leafs_[i];
    leaf = mleaf_t{};
    leaf.contents = leaf_build_[i].contents;
    std::memcpy(leaf.minmaxs, leaf_build_[i].cell.mins, sizeof(float) * 3);
    std::memcpy(leaf.minmaxs + 3, leaf_build_[i].cell.maxs, sizeof(float) * 3);
    leaf.parent = leaf_build_[i].parent >= 0 ? &nodes_[leaf_build_[i].parent] : nullptr;
    // Leaf 1 gets cluster 0, which matches the visibility bit (leaf - 1) that the queries read;
    // leaf 0 gets -1.
    leaf.cluster = static_cast<int>(i) - 1;
  }
  for (size_t i = 0; i < node_build_.size(); ++i) {
    const NodeBuild &b = node_build_[i];
    mnode_t &node = nodes_[i];
    node = mnode_t{};
    std::memcpy(node.minmaxs, b.cell.mins, sizeof(float) * 3);
    std::memcpy(node.minmaxs + 3, b.cell.maxs, sizeof(float) * 3);
    node.parent = b.parent >= 0 ? &nodes_[b.parent] : nullptr;
    node.plane = &planes_[b.plane];
    // Each packed child keeps a leaf flag in bit 0 and the index from bit 1 upward. For example,
    // child -3 is leaf 2 and is stored as 1 | (2 << 1) = 5. The index must stay below 2^23,
    // because the readers mask it with 0x7fffff under the surface bits at bit 24.
    if (options.large) {
      for (int side = 0; side < 2; ++side) {
        const int child = b.children[side];
        const uint32_t index = static_cast<uint32_t>(child >= 0 ? child : -1 - child);
        node.packed[side] = (child < 0 ? 1u : 0u) | (index << 1);
      }
      // Bits 16 and up of the face range ride in the top byte, and the low 16 bits go in the
      // fields below. For example, first_surface 70000 (0x11170) stores 0x1170 below and 0x1 at
      // bit 24 of packed[0].
      node.packed[0] |= (b.first_surface >> 16) << 24;
      node.packed[1] |= (b.num_surfaces >> 16) << 24;
    } else {
      node.children_[0] = child_ptr(b.children[0]);
      node.children_[1] = child_ptr(b.children[1]);
    }
    node.firstsurface_0 = static_cast<uint16_t>(b.first_surface & 0xffff);
    node.numsurfaces_0 = static_cast<uint16_t>(b.num_surfaces & 0xffff);
  }

  world_ = world;
  // The whole record is reset, so its name is saved first and copied back after.
  char name[64];
  std::memcpy(name, world->name, sizeof(name));
  *world = model_t{};
  std::memcpy(world->name, name, sizeof(name));
  world->type = mod_brush;
  world->mempool = pool;
  world->flags = options.large ? kModelLargeLayout : 0;
  for (int k = 0; k < 3; ++k) {
    world->mins[k] = bounds_mins_[k];
    world->maxs[k] = bounds_maxs_[k];
  }
  // The radius is the length of the vector of per-axis largest absolute bounds. For example, mins
  // (-10,-20,0) and maxs (30,5,40) give (30,20,40) and sqrt(2900), about 53.9.
  world->radius = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float r = std::max(std::fabs(bounds_mins_[k]), std::fabs(bounds_maxs_[k]));
    world->radius += r * r;
  }
  world->radius = std::sqrt(world->radius);
  world->numplanes = static_cast<int>(planes_.size());
  world->planes = planes_.data();
  // Only leaves 1 to world_leafs_ are counted, and the mark pass below skips leaf 0 and any leaf
  // past that count.
  world->numleafs = world_leafs_;
  world->leafs = leafs_.data();
  world->numvertexes = static_cast<int>(vertexes_.size());
  world->vertexes = vertexes_.data();
  world->numedges = static_cast<int>(edges32_.size());
  if (options.large)
    world->edges32 = edges32_.data();
  else
    world->edges16 = edges16_.data();
  world->numnodes = static_cast<int>(nodes_.size());
  world->nodes = nodes_.data();
  world->numtexinfo = static_cast<int>(texinfo_.size());
  world->texinfo = texinfo_.data();
  world->numsurfaces = static_cast<int>(surfaces_.size());
  world->surfaces = surfaces_.data();
  world->numsurfedges = static_cast<int>(surfedges_.size());
  world->surfedges = surfedges_.data();
  world->numtextures = static_cast<int>(texture_ptrs_.size());
  world->textures = texture_ptrs_.data();
  world->lightdata = options.light && !lightdata_.empty() ? lightdata_.data() : nullptr;
  world->hulls[0].firstclipnode = 0;

  // Each face is seen from the leaf in front of its middle; a water surface also from the
  // liquid behind it, so that an eye under water finds it.
  std::vector<std::vector<msurface_t *>> marks(leafs_.size());
  // Only the first world_surfaces_ faces are filed into leaves.
  for (size_t i = 0; i < world_surfaces_; ++i) {
    const mextrasurf_t &e = extras_[i];
    const msurface_t &s = surfaces_[i];
    // The probe sits half a unit off the face's centre along its plane's axis; flag 0x2 moves it
    // to the other side. plane->type indexes a three-element array here, so these planes are
    // axis-aligned.
    const float front = (s.flags & 0x2) != 0 ? -0.5f : 0.5f;
    for (const float side : {front, -front}) {
      // The second, opposite probe is made only for faces with flag 0x10.
      if (side != front && (s.flags & 0x10) == 0) break;
      float probe[3];
      for (int k = 0; k < 3; ++k) probe[k] = e.origin[k];
      probe[s.plane->type] += side;
      mleaf_t *leaf = PointInLeaf(probe, world->nodes, world);
      const size_t index = static_cast<size_t>(leaf - leafs_.data());
      if (index > 0 && index <= static_cast<size_t>(world_leafs_)) marks[index].push_back(&surfaces_[i]);
    }
  }
  // The lists are flattened in leaf order so that each leaf's faces form one contiguous run. The
  // per-leaf pointers are taken only afterwards, once marksurfaces_ has stopped growing.
  for (const auto &list : marks) marksurfaces_.insert(marksurfaces_.end(), list.begin(), list.end());
  world->nummarksurfaces = static_cast<int>(marksurfaces_.size());
  world->marksurfaces = marksurfaces_.data();
  // The offset is a running total. For example, leaves with 0, 3 and 2 faces start at 0, 0 and 3.
  size_t at = 0;
  for (size_t i = 0; i < leafs_.size(); ++i) {
    leafs_[i].firstmarksurface = marksurfaces_.data() + at;
    leafs_[i].nummarksurfaces = static_cast<int>(marks[i].size());
    at += marks[i].size();
  }

  ConnectLeaves(1, world_leafs_);
  // Every bit is set, so every leaf counts as visible from every other.
  visdata_.assign(static_cast<size_t>(VisBytes()), 0xff);
  world->visdata = visdata_.data();
  // An empty string means success; each failure returns its message instead.
  return {};
}

}  // namespace host::world
