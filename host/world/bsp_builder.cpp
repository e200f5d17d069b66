/*
 * Turns the box world into engine model records. The world's solid and liquid volumes give its
 * bounds; each box side is cut down to the parts no other solid covers, and each liquid adds its
 * uncovered top. BuildTree splits space on the volumes' axial planes until each cell is uniform,
 * emitting faces on a node's plane as that node's surfaces, each with four fresh vertices, edges
 * and lightmap samples. Brush entities reuse the scratch and records for their own trees; after
 * Finish turns stored indices into pointers, each entity model copies the world model but keeps
 * its own surfaces and head node.
 */
#include "host/world/bsp_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace host::world {

namespace {

// A little beyond the world's bounds on every side, so that every box plane splits.
constexpr float kMargin = 1.0f;
// The side of the squares the solids are bucketed by, for the faces' covering test.
constexpr float kBucket = 512.0f;

// Axis-aligned texture axes of a face on `axis`: s and t, as world axis and sign.
struct TexAxes {
  int s_dim, t_dim;
  float s_sign, t_sign;
};
// t runs against its world axis on every side: for axis 0, s is a point's y and t is minus its z.
TexAxes AxesOf(int axis) {
  switch (axis) {
    case 0: return {1, 2, 1.0f, -1.0f};
    case 1: return {0, 2, 1.0f, -1.0f};
    default: return {0, 1, 1.0f, -1.0f};
  }
}

// (u, v) cycle after the axis: axis 2 gives u = x, v = y; axis 1 gives u = z, v = x.
int Udim(int axis) { return (axis + 1) % 3; }
int Vdim(int axis) { return (axis + 2) % 3; }

// One rectangle with its low and high corners in the face's (u, v) dimensions.
struct Rect {
  float lo[2], hi[2];
};

// Strict tests: rectangles that only share an edge or a corner do not overlap, so Subtract keeps
// them whole.
bool Overlaps(const Rect &a, const Rect &b) {
  return a.lo[0] < b.hi[0] && b.lo[0] < a.hi[0] && a.lo[1] < b.hi[1] && b.lo[1] < a.hi[1];
}

// r minus s: up to four rectangles.
void Subtract(const Rect &r, const Rect &s, std::vector<Rect> *out) {
  if (!Overlaps(r, s)) {
    out->push_back(r);
    return;
  }
  // Strips left and right of s are cut first, each narrowing rest in u, so the strips below and
  // above span only s's u range and no two pieces overlap. Example: r = [0,10]x[0,10], s =
  // [2,4]x[3,5] gives [0,2]x[0,10], [4,10]x[0,10], [2,4]x[0,3] and [2,4]x[5,10]; when s covers r
  // nothing is added.
  Rect rest = r;
  if (s.lo[0] > rest.lo[0]) {
    out->push_back({{rest.lo[0], rest.lo[1]}, {s.lo[0], rest.hi[1]}});
    rest.lo[0] = s.lo[0];
  }
  if (s.hi[0] < rest.hi[0]) {
    out->push_back({{s.hi[0], rest.lo[1]}, {rest.hi[0], rest.hi[1]}});
    rest.hi[0] = s.hi[0];
  }
  if (s.lo[1] > rest.lo[1]) out->push_back({{rest.lo[0], rest.lo[1]}, {rest.hi[0], s.lo[1]}});
  if (s.hi[1] < rest.hi[1]) out->push_back({{rest.lo[0], s.hi[1]}, {rest.hi[0], rest.hi[1]}});
}

std::vector<TextureDef> g_textures;

// Union-find over leaves.
int Root(std::vector<int> &parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  // Each visited entry is pointed at its grandparent on the way up.
  return i;
}

}  // namespace

std::vector<TextureDef> &Textures() { return g_textures; }

const TextureDef *FindTexture(const std::string &name) {
  for (const TextureDef &def : g_textures) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

// Adds a name on first use, copied from its description or else as a default grey record.
int BspWorld::TextureIndex(const std::string &name) {
  for (size_t i = 0; i < texture_defs_.size(); ++i) {
    if (texture_defs_[i].name == name) return static_cast<int>(i);
  }
  if (const TextureDef *def = FindTexture(name)) {
    texture_defs_.push_back(*def);
  } else {
    // A name used but never described: grey, 64 x 64; water without a lightmap.
    TextureDef grey;
    grey.name = name;
    // 0x20 is the bit EmitSurface reads as unlit, so undescribed water gets no light samples.
    if (name == kWaterTexture) grey.flags = 0x10 | 0x20;
    texture_defs_.push_back(grey);
  }
  return static_cast<int>(texture_defs_.size()) - 1;
}

// Cached per (texture, axis); vecs hold the axis's s and t directions.
int BspWorld::TexinfoFor(int texture, int axis) {
  const auto key = std::make_pair(texture, axis);
  const auto it = texinfo_index_.find(key);
  if (it != texinfo_index_.end()) return it->second;
  mtexinfo_t info{};
  const TexAxes axes = AxesOf(axis);
  info.vecs[0][axes.s_dim] = axes.s_sign;
  info.vecs[1][axes.t_dim] = axes.t_sign;
  info.texture = reinterpret_cast<texture_t *>(static_cast<intptr_t>(texture));  // resolved in Finish
  texinfo_.push_back(info);
  texinfo_index_[key] = static_cast<int>(texinfo_.size()) - 1;
  return static_cast<int>(texinfo_.size()) - 1;
}

// Cached per (axis, exact coordinate) with normal +axis, so a box's min side and a neighbour's max
// side at that coordinate share one plane.
int BspWorld::PlaneFor(int axis, float coord) {
  const auto key = std::make_pair(axis, coord);
  const auto it = plane_index_.find(key);
  if (it != plane_index_.end()) return it->second;
  mplane_t plane{};
  plane.normal[axis] = 1.0f;
  plane.dist = coord;
  plane.type = static_cast<byte>(axis);
  planes_.push_back(plane);
  plane_index_[key] = static_cast<int>(planes_.size()) - 1;
  return static_cast<int>(planes_.size()) - 1;
}

// Liquids are left out of the buckets, so they never hide a box's side.
void BspWorld::IndexSolids(const std::vector<Volume> &solids) {
  buckets_.clear();
  for (size_t i = 0; i < solids.size(); ++i) {
    if (solids[i].contents != CONT_SOLID) continue;
    ForEachBucket(solids[i].mins, solids[i].maxs, [&](int64_t key) { buckets_[key].push_back(i); });
  }
}

template <typename Each>
void BspWorld::ForEachBucket(const Vec3 &mins, const Vec3 &maxs, Each each) {
  // Only x and y are bucketed, so each key is a column of any height. A max x of exactly 512 lands
  // in bucket 1, as does a neighbour starting at 512, so the two meet.
  const int64_t x0 = static_cast<int64_t>(std::floor(mins[0] / kBucket)),
                x1 = static_cast<int64_t>(std::floor(maxs[0] / kBucket));
  const int64_t y0 = static_cast<int64_t>(std::floor(mins[1] / kBucket)),
                y1 = static_cast<int64_t>(std::floor(maxs[1] / kBucket));
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t y = y0; y <= y1; ++y)
      each(static_cast<int64_t>((static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y)));
  }
}

// For each of the six sides, starts from the whole side rectangle, subtracts the (u, v) footprint
// of every solid filling the space just outside it, and keeps what is left as faces.
void BspWorld::AddBoxFaces(const std::vector<Volume> &solids, size_t self, const Vec3 &bounds_mins,
                           const Vec3 &bounds_maxs, const Brush &brush, bool clip_to_bounds) {
  const int texture = TextureIndex(brush.texture);
  const int flags = texture_defs_[texture].flags;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const bool back = side == 0;  // the min side faces -axis
      const float c = back ? brush.mins[axis] : brush.maxs[axis];
      // With clipping, sides on or beyond the world's bounds are dropped; the tree makes
      // everything outside the bounds solid.
      if (clip_to_bounds && (back ? c <= bounds_mins[axis] : c >= bounds_maxs[axis])) continue;
      const int u = Udim(axis), v = Vdim(axis);
      std::vector<Rect> parts{{{brush.mins[u], brush.mins[v]}, {brush.maxs[u], brush.maxs[v]}}};
      // The solids that may lie on the face: those sharing a bucket with it.
      Vec3 fmins = brush.mins, fmaxs = brush.maxs;
      fmins[axis] = fmaxs[axis] = c;
      std::vector<size_t> near;
      ForEachBucket(fmins, fmaxs, [&](int64_t key) {
        const auto it = buckets_.find(key);
        if (it != buckets_.end()) near.insert(near.end(), it->second.begin(), it->second.end());
      });
      std::sort(near.begin(), near.end());
      near.erase(std::unique(near.begin(), near.end()), near.end());
      for (size_t j : near) {
        if (parts.empty()) break;
        if (j == self || solids[j].contents != CONT_SOLID) continue;
        const Volume &o = solids[j];
        // The other solid must fill the space just outside the side. Top face at z = 64: a solid
        // from 64 to 128 covers it (64 <= 64 < 128); one from 0 to 64 lies behind it.
        const bool covers = back ? (o.mins[axis] < c && o.maxs[axis] >= c) : (o.mins[axis] <= c && o.maxs[axis] > c);
        if (!covers) continue;
        const Rect cut{{o.mins[u], o.mins[v]}, {o.maxs[u], o.maxs[v]}};
        std::vector<Rect> next;
        for (const Rect &r : parts) Subtract(r, cut, &next);
        parts.swap(next);
      }
      for (const Rect &r : parts) {
        Face face;
        face.axis = axis;
        face.coord = c;
        face.back = back;
        face.lo[0] = r.lo[0], face.lo[1] = r.lo[1];
        face.hi[0] = r.hi[0], face.hi[1] = r.hi[1];
        face.texture = texture;
        face.flags = flags;
        face.light = brush.light;
        faces_.push_back(face);
      }
    }
  }
}

// Leaf 0 is pushed by Build before any tree, so the first leaf made here is index 1, returned as
// -2.
int BspWorld::MakeLeaf(const Cell &cell, int contents, int parent) {
  leaf_build_.push_back({contents, cell, parent});
  return -1 - static_cast<int>(leaf_build_.size() - 1);
}

void BspWorld::EmitSurface(const Face &face, const Cell &cell, int plane) {
  const int a = face.axis, u = Udim(a), v = Vdim(a);
  Rect r{{std::max(face.lo[0], cell.mins[u]), std::max(face.lo[1], cell.mins[v])},
         {std::min(face.hi[0], cell.maxs[u]), std::min(face.hi[1], cell.maxs[v])}};
  // Only the part inside the cell is emitted; nothing when it has no area.
  if (!(r.lo[0] < r.hi[0] && r.lo[1] < r.hi[1])) return;

  // Clockwise seen from the side the face looks at.
  const float corners[4][2] = {{r.lo[0], r.lo[1]}, {r.lo[0], r.hi[1]}, {r.hi[0], r.hi[1]}, {r.hi[0], r.lo[1]}};
  msurface_t surf{};
  surf.firstedge = static_cast<int>(surfedges_.size());
  surf.numedges = 4;
  float pts[4][3];
  for (int i = 0; i < 4; ++i) {
    // Reversing the corners for back faces mirrors the winding so it stays clockwise from the side
    // they face.
    const int corner = face.back ? 3 - i : i;
    pts[i][a] = face.coord;
    pts[i][u] = corners[corner][0];
    pts[i][v] = corners[corner][1];
  }
  // Each surface adds four vertices and four edges shared with nothing; its surfedges name the new
  // edges with a positive sign.
  const size_t first_vertex = vertexes_.size();
  for (int i = 0; i < 4; ++i) {
    mvertex_t vert;
    std::memcpy(vert.position, pts[i], sizeof(vert.position));
    vertexes_.push_back(vert);
  }
  for (int i = 0; i < 4; ++i) {
    const uint32_t v0 = static_cast<uint32_t>(first_vertex + i), v1 = static_cast<uint32_t>(first_vertex + (i + 1) % 4);
    edges32_.push_back({{v0, v1}});
    surfedges_.push_back(static_cast<int>(edges32_.size()) - 1);
  }

  surf.flags = face.flags | (face.back ? 0x2 : 0);
  surf.plane = reinterpret_cast<mplane_t *>(static_cast<intptr_t>(plane));                            // resolved later
  surf.texinfo = reinterpret_cast<mtexinfo_t *>(static_cast<intptr_t>(TexinfoFor(face.texture, a)));  // likewise

  const TexAxes axes = AxesOf(a);
  const int sample = face.light.sample_size;
  float smin = 1e30f, smax = -1e30f, tmin = 1e30f, tmax = -1e30f;
  mextrasurf_t extra{};
  for (int k = 0; k < 3; ++k) {
    extra.mins[k] = 1e30f;
    extra.maxs[k] = -1e30f;
  }
  for (const auto &p : pts) {
    const float s = p[axes.s_dim] * axes.s_sign, t = p[axes.t_dim] * axes.t_sign;
    smin = std::min(smin, s), smax = std::max(smax, s);
    tmin = std::min(tmin, t), tmax = std::max(tmax, t);
    for (int k = 0; k < 3; ++k) {
      extra.mins[k] = std::min(extra.mins[k], p[k]);
      extra.maxs[k] = std::max(extra.maxs[k], p[k]);
    }
  }
  // Texture bounds widen out to whole samples. Sample 16, s from 10 to 50: bmins = floor(0.625) =
  // 0, bmaxs = ceil(3.125) = 4, so texturemins 0 and extents 64.
  const int bmins[2] = {static_cast<int>(std::floor(smin / sample)), static_cast<int>(std::floor(tmin / sample))};
  const int bmaxs[2] = {static_cast<int>(std::ceil(smax / sample)), static_cast<int>(std::ceil(tmax / sample))};
  for (int k = 0; k < 2; ++k) {
    surf.texturemins[k] = static_cast<int16_t>(bmins[k] * sample);
    surf.extents[k] = static_cast<int16_t>((bmaxs[k] - bmins[k]) * sample);
    extra.lightmapmins[k] = surf.texturemins[k];
    extra.lightextents[k] = surf.extents[k];
  }
  for (int k = 0; k < 3; ++k) extra.origin[k] = (extra.mins[k] + extra.maxs[k]) * 0.5f;
  extra.lmvecs[0][axes.s_dim] = axes.s_sign;
  extra.lmvecs[1][axes.t_dim] = axes.t_sign;

  // An unlit face (flag 0x20) gets style 255 in every slot and no sample offset.
  const bool lit = (surf.flags & 0x20) == 0;
  surf.styles[0] = lit ? static_cast<byte>(face.light.style) : 255;
  surf.styles[1] = surf.styles[2] = surf.styles[3] = 255;
  size_t offset = SIZE_MAX;
  if (lit) {
    offset = lightdata_.size();
    // Samples sit on both edges: extents 64 at sample 16 give 5 per row.
    const int w = surf.extents[0] / sample + 1, h = surf.extents[1] / sample + 1;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        float world[3];
        world[a] = face.coord;
        world[axes.s_dim] = (surf.texturemins[0] + i * sample) * axes.s_sign;
        world[axes.t_dim] = (surf.texturemins[1] + j * sample) * axes.t_sign;
        const BrushLight &l = face.light;
        // A value2 of 0 or more splits the face's light: samples at or past split_at on split_axis
        // take value2, the rest value.
        const int value = l.value2 >= 0 && world[l.split_axis] >= l.split_at ? l.value2 : l.value;
        const byte b = static_cast<byte>(value);
        lightdata_.push_back({b, b, b});
      }
    }
  }
  surfaces_.push_back(surf);
  extras_.push_back(extra);
  sample_sizes_.push_back(sample);
  sample_offsets_.push_back(offset);
}

// Returns the node index made for the cell, or -1 - leaf index when the cell becomes a leaf.
int BspWorld::BuildTree(const Cell &cell, const TreeInput &input, int parent, bool outside_solid) {
  // The split nearest the middle of the longest side, among the planes of the volumes
  // (and of the world's bounds) that cross the cell.
  int best_axis = -1;
  float best_coord = 0.0f, best_score = 0.0f;
  auto consider = [&](int k, float x) {
    if (!(cell.mins[k] < x && x < cell.maxs[k])) return;
    const float extent = cell.maxs[k] - cell.mins[k];
    // Lower is better, and subtracting the extent favours long sides. Cell x 0..100, y 0..10: x =
    // 40 scores 10 - 100 = -90 and y = 5 scores 0 - 10 = -10, so x = 40 wins.
    const float score = std::fabs(x - (cell.mins[k] + cell.maxs[k]) * 0.5f) - extent;
    if (best_axis < 0 || score < best_score) best_axis = k, best_coord = x, best_score = score;
  };
  for (size_t i : input.volumes) {
    for (int k = 0; k < 3; ++k) {
      consider(k, volumes_[i].mins[k]);
      consider(k, volumes_[i].maxs[k]);
    }
  }
  // Only the world's tree splits on its bounds, which lets the cells beyond them turn solid below.
  if (outside_solid) {
    for (int k = 0; k < 3; ++k) {
      consider(k, bounds_mins_[k]);
      consider(k, bounds_maxs_[k]);
    }
  }

  // With no plane crossing it, the cell lies wholly inside or outside each volume, so its centre
  // decides its contents.
  if (best_axis < 0) {
    float centre[3];
    for (int k = 0; k < 3; ++k) centre[k] = (cell.mins[k] + cell.maxs[k]) * 0.5f;
    int contents = CONT_EMPTY;
    for (size_t i : input.volumes) {
      const Volume &vol = volumes_[i];
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && vol.mins[k] < centre[k] && centre[k] < vol.maxs[k];
      if (!inside) continue;
      // A solid wins over any liquid; among liquids the first in input order wins.
      if (vol.contents == CONT_SOLID) {
        contents = CONT_SOLID;
        break;
      }
      if (contents == CONT_EMPTY) contents = vol.contents;
    }
    if (outside_solid) {
      for (int k = 0; k < 3; ++k) {
        if (centre[k] < bounds_mins_[k] || centre[k] > bounds_maxs_[k]) contents = CONT_SOLID;
      }
    }
    // Every solid cell shares leaf 0 (child -1), so MakeLeaf here only makes open or liquid
    // leaves.
    if (contents == CONT_SOLID) return -1;  // leaf 0
    return MakeLeaf(cell, contents, parent);
  }

  const int index = static_cast<int>(node_build_.size());
  // first_surface is taken now so the surfaces emitted while sorting the faces below form this
  // node's contiguous range.
  node_build_.push_back(
      {{0, 0}, PlaneFor(best_axis, best_coord), static_cast<unsigned>(surfaces_.size()), 0, cell, parent});

  TreeInput front, back;
  Cell front_cell = cell, back_cell = cell;
  front_cell.mins[best_axis] = best_coord;
  back_cell.maxs[best_axis] = best_coord;
  for (size_t i : input.volumes) {
    if (volumes_[i].maxs[best_axis] > best_coord) front.volumes.push_back(i);
    if (volumes_[i].mins[best_axis] < best_coord) back.volumes.push_back(i);
  }
  for (size_t i : input.faces) {
    const Face &face = faces_[i];
    // Faces on the split plane become this node's surfaces, clipped to the whole cell; parallel
    // faces off it go to their side.
    if (face.axis == best_axis) {
      if (face.coord == best_coord)
        EmitSurface(face, cell, node_build_[index].plane);
      else
        (face.coord > best_coord ? front : back).faces.push_back(i);
      continue;
    }
    // For a face on another axis, d picks its coordinate that runs along best_axis; a face
    // spanning the plane goes to both sides, and each later emission clips it to that side's cell,
    // so pieces never overlap.
    const int d = Udim(face.axis) == best_axis ? 0 : 1;
    if (face.hi[d] > best_coord) front.faces.push_back(i);
    if (face.lo[d] < best_coord) back.faces.push_back(i);
  }
  node_build_[index].num_surfaces = static_cast<unsigned>(surfaces_.size()) - node_build_[index].first_surface;

  const int f = BuildTree(front_cell, front, index, outside_solid);
  // node_build_ is indexed again after each call because the recursion pushes into it and may
  // reallocate it; front, child 0, is built first.
  node_build_[index].children[0] = f;
  const int b = BuildTree(back_cell, back, index, outside_solid);
  node_build_[index].children[1] = b;
  return index;
}

// Union-find joins open leaves in first_leaf..last_leaf whose cells meet across a plane with
// overlapping sides; component_ then holds each open leaf's root and -1 for the rest. Neighbours'
// shared coordinates come from one split value, so exact float keys match.
void BspWorld::ConnectLeaves(int first_leaf, int last_leaf) {
  std::vector<int> parent(leaf_build_.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Sides of the open leaves by plane: leaves whose high side and leaves whose low side
  // lie on it touch when their sides overlap.
  std::map<std::pair<int, float>, std::pair<std::vector<int>, std::vector<int>>> sides;
  for (int i = first_leaf; i <= last_leaf; ++i) {
    if (leaf_build_[i].contents == CONT_SOLID) continue;
    for (int k = 0; k < 3; ++k) {
      sides[{k, leaf_build_[i].cell.maxs[k]}].first.push_back(i);
      sides[{k, leaf_build_[i].cell.mins[k]}].second.push_back(i);
    }
  }
  for (auto &[plane, lists] : sides) {
    const int k = plane.first, u = Udim(k), v = Vdim(k);
    // Low sides in order of where they start along u: the search for one high side's
    // neighbours stops at the first that starts beyond it.
    std::vector<int> &lows = lists.second;
    std::sort(lows.begin(), lows.end(),
              [&](int a, int b) { return leaf_build_[a].cell.mins[u] < leaf_build_[b].cell.mins[u]; });
    for (int a : lists.first) {
      const Cell &ca = leaf_build_[a].cell;
      const Rect ra{{ca.mins[u], ca.mins[v]}, {ca.maxs[u], ca.maxs[v]}};
      for (int b : lows) {
        const Cell &cb = leaf_build_[b].cell;
        // lows is sorted by start along u, so once one starts at or past a's end, none after it
        // can overlap.
        if (cb.mins[u] >= ca.maxs[u]) break;
        if (Overlaps(ra, Rect{{cb.mins[u], cb.mins[v]}, {cb.maxs[u], cb.maxs[v]}}))
          parent[Root(parent, a)] = Root(parent, b);
      }
    }
  }
  component_.assign(leaf_build_.size(), -1);
  for (int i = first_leaf; i <= last_leaf; ++i) {
    if (leaf_build_[i].contents != CONT_SOLID) component_[i] = Root(parent, i);
  }
}

// Resets the whole object first, so a second build starts from empty records.
std::string BspWorld::Build(const BoxWorld &box, const BuildOptions &options, model_t *world, poolhandle_t pool) {
  *this = BspWorld();

  // The world's solids and liquids, and its bounds.
  std::vector<const Brush *> world_brushes;
  // Only entity 0's brushes without a rise become world solids, in order, so volume i and
  // world_brushes[i] are the same box; liquids follow them.
  for (size_t b : box.Entities()[0].brushes) {
    const Brush &brush = box.Brushes()[b];
    if (brush.rise != Rise::None) continue;
    volumes_.push_back({brush.mins, brush.maxs, CONT_SOLID});
    world_brushes.push_back(&brush);
  }
  if (volumes_.empty()) return "the world has no boxes to draw";
  for (const Liquid &liquid : box.Liquids()) volumes_.push_back({liquid.mins, liquid.maxs, liquid.contents});
  bounds_mins_ = volumes_[0].mins;
  bounds_maxs_ = volumes_[0].maxs;
  for (const Volume &vol : volumes_) {
    for (int k = 0; k < 3; ++k) {
      bounds_mins_[k] = std::min(bounds_mins_[k], vol.mins[k]);
      bounds_maxs_[k] = std::max(bounds_maxs_[k], vol.maxs[k]);
    }
  }

  // Every described texture is in the world's list, in order, then those only used.
  for (const TextureDef &def : g_textures) TextureIndex(def.name);

  IndexSolids(volumes_);
  for (size_t i = 0; i < world_brushes.size(); ++i)
    AddBoxFaces(volumes_, i, bounds_mins_, bounds_maxs_, *world_brushes[i], true);
  for (size_t i = world_brushes.size(); i < volumes_.size(); ++i) {
    // A liquid shows its top where no solid lies on it.
    const Volume &liquid = volumes_[i];
    const float top = liquid.maxs[2];
    std::vector<Rect> parts{{{liquid.mins[0], liquid.mins[1]}, {liquid.maxs[0], liquid.maxs[1]}}};
    for (size_t j = 0; j < world_brushes.size(); ++j) {
      const Volume &o = volumes_[j];
      // A world solid cuts the top when its height range comes within half a unit of it: top 64, a
      // solid from 64 to 128 cuts (64 < 64.5); one from 0 to 63 does not.
      if (!(o.mins[2] < top + 0.5f && o.maxs[2] > top - 0.5f)) continue;
      std::vector<Rect> next;
      for (const Rect &r : parts) Subtract(r, Rect{{o.mins[0], o.mins[1]}, {o.maxs[0], o.maxs[1]}}, &next);
      parts.swap(next);
    }
    const int texture = TextureIndex(kWaterTexture);
    for (const Rect &r : parts) {
      Face face;
      face.axis = 2;
      face.coord = top;
      face.lo[0] = r.lo[0], face.lo[1] = r.lo[1];
      face.hi[0] = r.hi[0], face.hi[1] = r.hi[1];
      face.texture = texture;
      face.flags = texture_defs_[texture].flags | 0x10;
      faces_.push_back(face);
    }
  }

  leaf_build_.push_back({CONT_SOLID, Cell{}, -1});
  edges32_.push_back({{0, 0}});  // edge 0 is never used: surfedges carry a sign

  TreeInput input;
  input.volumes.resize(volumes_.size());
  std::iota(input.volumes.begin(), input.volumes.end(), 0);
  input.faces.resize(faces_.size());
  std::iota(input.faces.begin(), input.faces.end(), 0);
  Cell root;
  for (int k = 0; k < 3; ++k) {
    root.mins[k] = bounds_mins_[k] - kMargin;
    root.maxs[k] = bounds_maxs_[k] + kMargin;
  }
  BuildTree(root, input, -1, true);
  const size_t world_surfaces = surfaces_.size();
  world_surfaces_ = world_surfaces;
  // Leaf 0 is counted in the size, so this is the index of the world's last leaf.
  world_leafs_ = static_cast<int>(leaf_build_.size()) - 1;

  // The brush entities: their own trees over their own boxes.
  struct SubModel {
    size_t entity;
    int head;
    size_t first, count;
    Vec3 mins, maxs;
  };
  std::vector<SubModel> submodels;
  // The index the next push receives, as a child: one empty leaf for the open space around every
  // brush entity.
  const int outside_leaf = -1 - static_cast<int>(leaf_build_.size());
  leaf_build_.push_back({CONT_EMPTY, Cell{}, -1});
  for (size_t e = 1; e < box.Entities().size(); ++e) {
    const WorldEntity &entity = box.Entities()[e];
    if (entity.player != 0 || entity.model == nullptr || entity.brushes.empty()) continue;
    // The scratch is reused: from here volumes_ and faces_ hold only this entity's boxes, which
    // BuildTree reads.
    volumes_.clear();
    faces_.clear();
    std::vector<const Brush *> brushes;
    for (size_t b : entity.brushes) {
      brushes.push_back(&box.Brushes()[b]);
      volumes_.push_back({box.Brushes()[b].mins, box.Brushes()[b].maxs, CONT_SOLID});
    }
    IndexSolids(volumes_);
    // Sides are not clipped to the entity's bounds, since its tree does not make the outside
    // solid.
    for (size_t i = 0; i < brushes.size(); ++i) AddBoxFaces(volumes_, i, entity.mins, entity.maxs, *brushes[i], false);
    TreeInput sub;
    sub.volumes.resize(volumes_.size());
    std::iota(sub.volumes.begin(), sub.volumes.end(), 0);
    sub.faces.resize(faces_.size());
    std::iota(sub.faces.begin(), sub.faces.end(), 0);
    Cell cell;
    for (int k = 0; k < 3; ++k) {
      cell.mins[k] = entity.mins[k] - kMargin;
      cell.maxs[k] = entity.maxs[k] + kMargin;
    }
    const size_t first = surfaces_.size();
    const size_t leaves_before = leaf_build_.size();
    const int head = BuildTree(cell, sub, -1, false);
    // Open space around a brush entity is one leaf outside the world's.
    leaf_build_.resize(leaves_before);
    for (NodeBuild &node : node_build_) {
      for (int &child : node.children) {
        if (child < 0 && -1 - child >= static_cast<int>(leaves_before)) child = outside_leaf;
      }
    }
    // A negative head means the whole cell became one leaf with no node, so the entity gets no
    // model.
    if (head < 0) continue;
    submodels.push_back({e, head, first, surfaces_.size() - first, entity.mins, entity.maxs});
  }

  std::string error = Finish(options, world, pool);
  if (!error.empty()) return error;

  world->firstmodelsurface = 0;
  world->nummodelsurfaces = static_cast<int>(world_surfaces);
  for (const SubModel &sub : submodels) {
    model_t *m = box.Entities()[sub.entity].model;
    char name[64];
    // The world model's fields are copied over the entity's model, keeping its 64-byte name.
    std::memcpy(name, m->name, sizeof(name));
    *m = *world;
    std::memcpy(m->name, name, sizeof(name));
    m->firstmodelsurface = static_cast<int>(sub.first);
    m->nummodelsurfaces = static_cast<int>(sub.count);
    m->hulls[0].firstclipnode = sub.head;
    for (int k = 0; k < 3; ++k) {
      m->mins[k] = sub.mins[k];
      m->maxs[k] = sub.maxs[k];
    }
    float radius = 0.0f;
    // Radius from the farthest coordinate on each axis: mins (-16,-16,0), maxs (16,32,64) give
    // sqrt(256 + 1024 + 4096), about 73.3.
    for (int k = 0; k < 3; ++k) {
      const float r = std::max(std::fabs(sub.mins[k]), std::fabs(sub.maxs[k]));
      radius += r * r;
    }
    m->radius = std::sqrt(radius);
    entity_models_[sub.entity] = m;
  }
  return {};
}

}  // namespace host::world
