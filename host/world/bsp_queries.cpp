/*
 * Runs per-frame lookups on the built world: finding the leaf under a point, testing whether a box
 * reaches a visible leaf, building a fat visibility set, and finding the nearest face a segment
 * crosses. The descents read children as pointers in the 16-bit layout, or as packed
 * leaf-flag-and-index words when the model's large-layout flag is set, matching what Finish
 * writes. Leaf n's visibility bit is bit n-1, so leaf 0 has no bit and is never reported visible.
 */
#include "host/world/bsp_builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The queries the engine runs on the built world each frame.
namespace host::world {

// A null face, or one outside surfaces_, gets the default of 16. Otherwise the pointer difference
// indexes the parallel sample_sizes_.
int BspWorld::SampleSize(const msurface_t *surf) const {
  if (surf == nullptr || surfaces_.empty() || surf < surfaces_.data() || surf >= surfaces_.data() + surfaces_.size())
    return 16;
  return sample_sizes_[static_cast<size_t>(surf - surfaces_.data())];
}

bool BspWorld::BoxVisible(const float *mins, const float *maxs, const uint8_t *visbits, mnode_t *node,
                          const model_t *model) {
  if (node == nullptr || model == nullptr) return false;
  // Negative contents mark a leaf.
  if (node->contents < 0) {
    const ptrdiff_t leaf = reinterpret_cast<mleaf_t *>(node) - model->leafs;
    if (leaf <= 0) return false;
    // For example, leaf 9 reads bit 8, which is bit 0 of byte 1.
    return (visbits[(leaf - 1) >> 3] & (1 << ((leaf - 1) & 7))) != 0;
  }
  const bool large = (model->flags & kModelLargeLayout) != 0;
  const mplane_t *plane = node->plane;
  for (int side = 0; side < 2; ++side) {
    // A box straddling the plane descends both sides. The front test uses >= so that, as in
    // PointInLeaf, a box whose maxs equals the distance counts as in front.
    const bool touches = side == 0 ? maxs[plane->type] >= plane->dist : mins[plane->type] < plane->dist;
    if (!touches) continue;
    mnode_t *child = nullptr;
    if (large) {
      const uint32_t ref = node->packed[side];
      // The mask drops the leaf flag in bit 0 and the surface bits from bit 24 up.
      const uint32_t index = (ref >> 1) & 0x7fffff;
      child = (ref & 1) != 0 ? reinterpret_cast<mnode_t *>(&model->leafs[index]) : &model->nodes[index];
    } else {
      child = node->children_[side];
    }
    if (BoxVisible(mins, maxs, visbits, child, model)) return true;
  }
  return false;
}

mleaf_t *BspWorld::PointInLeaf(const float *point, mnode_t *node, const model_t *model) {
  if (node == nullptr || model == nullptr) return nullptr;
  const bool large = (model->flags & kModelLargeLayout) != 0;
  while (node->contents >= 0) {
    const mplane_t *plane = node->plane;
    const float d = point[plane->type] - plane->dist;
    // A point lying exactly on the plane goes to the front child.
    const int side = d >= 0.0f ? 0 : 1;
    if (large) {
      const uint32_t ref = node->packed[side];
      const uint32_t index = (ref >> 1) & 0x7fffff;
      if ((ref & 1) != 0) return &model->leafs[index];
      node = &model->nodes[index];
    } else {
      node = node->children_[side];
    }
  }
  return reinterpret_cast<mleaf_t *>(node);
}

// The byte count is always returned, so a null buffer only asks for the size. With merge, bits are
// ORed into the existing buffer.
int BspWorld::FatPVS(const float *org, float radius, uint8_t *buffer, bool merge, bool full) const {
  const int bytes = VisBytes();
  if (buffer == nullptr || world_ == nullptr) return bytes;
  if (full) {
    std::memset(buffer, 0xff, static_cast<size_t>(bytes));
    return bytes;
  }
  if (!merge) std::memset(buffer, 0, static_cast<size_t>(bytes));
  std::vector<int> components;
  for (int corner = 0; corner < 9; ++corner) {
    float p[3];
    // Corners 0 to 7 take +radius or -radius on each axis from bits 0 to 2; for example, corner 5
    // (binary 101) is +x, -y, +z. Corner 8 is the centre.
    for (int k = 0; k < 3; ++k) p[k] = org[k] + (corner == 8 ? 0.0f : ((corner >> k) & 1 ? radius : -radius));
    const mleaf_t *leaf = PointInLeaf(p, world_->nodes, world_);
    const size_t index = static_cast<size_t>(leaf - world_->leafs);
    if (index == 0 || index >= component_.size() || component_[index] < 0) continue;
    components.push_back(component_[index]);
  }
  // A leaf is set when its component_ value equals that of a leaf found under any of the nine
  // probes.
  for (int i = 1; i <= world_leafs_; ++i) {
    if (std::find(components.begin(), components.end(), component_[i]) != components.end())
      buffer[(i - 1) >> 3] |= static_cast<uint8_t>(1 << ((i - 1) & 7));
  }
  return bytes;
}

msurface_t *BspWorld::TraceSurface(const model_t *model, const float *start, const float *end) const {
  if (model == nullptr || model->surfaces == nullptr) return nullptr;
  msurface_t *best = nullptr;
  float best_frac = 2.0f;
  for (int i = 0; i < model->nummodelsurfaces; ++i) {
    msurface_t *s = &model->surfaces[model->firstmodelsurface + i];
    const int a = s->plane->type;
    const float ds = start[a] - s->plane->dist, de = end[a] - s->plane->dist;
    // The segment must have one end strictly in front of the plane and the other not.
    if ((ds > 0) == (de > 0) || ds == de) continue;
    // For example, ds 3 and de -1 give frac 0.75, three quarters of the way along.
    const float frac = ds / (ds - de);
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      if (k == a) continue;
      const float p = start[k] + (end[k] - start[k]) * frac;
      // The crossing point must lie within the face's stored bounds on the two axes other than the
      // plane's.
      inside = inside && p >= s->info->mins[k] && p <= s->info->maxs[k];
    }
    // The search is a linear pass that keeps the crossing nearest the start; best_frac starts at
    // 2, above any real fraction.
    if (inside && frac < best_frac) best = s, best_frac = frac;
  }
  return best;
}

}  // namespace host::world
