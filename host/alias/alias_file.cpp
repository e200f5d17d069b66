/*
 * Builds alias model files from an AliasSpec and parses them back into an engine header. Write
 * runs WriteUpTo for the header, skins, texture coordinates and triangles, then appends each
 * frame's poses through WritePose; LayoutOf runs the same WriteUpTo only to learn where each
 * section starts. Load works in two passes: a bounded Reader first skips to and checks every
 * frame, recording where its intervals and poses lie, and only then allocates from the pool and
 * copies from those offsets, so a damaged file is refused before any allocation.
 */
#include "host/alias/alias_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "host/core/engine.h"
#include "public/alias_normals.h"

namespace host::alias {

namespace {

// Appends values to out in host byte order, four bytes for each int and float.
class Writer {
 public:
  void Int(int32_t v) { Raw(&v, 4); }
  void Float(float v) { Raw(&v, 4); }
  void Bytes(const std::vector<uint8_t> &b) { out.insert(out.end(), b.begin(), b.end()); }
  void Raw(const void *p, size_t n) {
    const auto *b = static_cast<const uint8_t *>(p);
    out.insert(out.end(), b, b + n);
  }
  std::vector<uint8_t> out;
};

// Maps a coordinate to the byte the renderer scales back: round((value - origin) / scale), clamped
// to 0..255, and 0 for a zero scale. With scale 0.25 and origin -32, -32 packs to 0, 0 to 128, and
// 32 to 256, which is clamped to 255.
uint8_t Pack(float value, float scale, float origin) {
  const float v = scale != 0.0f ? std::round((value - origin) / scale) : 0.0f;
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Each skin is a type word (1 for a group), then for a group its image count and one interval per
// image, then the images' bytes as given, not checked against skinwidth x skinheight.
void WriteSkins(Writer &w, const AliasSpec &spec) {
  for (const SkinSpec &skin : spec.skins) {
    w.Int(skin.group ? 1 : 0);
    if (skin.group) {
      w.Int(static_cast<int32_t>(skin.images.size()));
      // Missing intervals become 0.1 per step, so three images with none get 0.1, 0.2 and 0.3.
      for (size_t i = 0; i < skin.images.size(); ++i)
        w.Float(i < skin.intervals.size() ? skin.intervals[i] : 0.1f * static_cast<float>(i + 1));
    }
    for (const auto &image : skin.images) w.Bytes(image);
  }
}

void WritePose(Writer &w, const AliasSpec &spec, const FrameSpec &frame, const Pose &pose) {
  // The bounds start beyond any coordinate so the first vertex sets both; an empty pose keeps them
  // and writes a zero box instead.
  std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto &p : pose)
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  trivertex_t bmin{}, bmax{};
  for (int k = 0; k < 3; ++k) {
    bmin.v[k] = pose.empty() ? 0 : Pack(lo[k], spec.scale[k], spec.scale_origin[k]);
    bmax.v[k] = pose.empty() ? 0 : Pack(hi[k], spec.scale[k], spec.scale_origin[k]);
  }
  w.Raw(&bmin, 4);
  w.Raw(&bmax, 4);
  // The name is cut to 15 bytes and zero-padded to 16, so it always ends in a NUL.
  char name[16] = {};
  std::memcpy(name, frame.name.data(), std::min(frame.name.size(), sizeof(name) - 1));
  w.Raw(name, sizeof(name));
  for (const auto &p : pose) {
    trivertex_t v{};
    float direction[3];
    for (int k = 0; k < 3; ++k) {
      v.v[k] = Pack(p[k], spec.scale[k], spec.scale_origin[k]);
      // The direction is taken from the centre of the pose's unpacked bounds, not from the model
      // origin.
      direction[k] = p[k] - (lo[k] + hi[k]) * 0.5f;
    }
    v.lightnormalindex = static_cast<uint8_t>(AliasNearestNormal(direction));
    w.Raw(&v, 4);
  }
}

// Writes everything before the frames and stores each section's starting offset in *layout as it
// goes. The optional counts replace only the header's numbers; the sections still follow the real
// lists, which is how a file with mismatched counts is made.
Writer WriteUpTo(const AliasSpec &spec, Layout *layout) {
  Writer w;
  const size_t numverts = spec.stverts.size();
  w.Int(kIdent);
  w.Int(kVersion);
  for (float v : spec.scale) w.Float(v);
  for (float v : spec.scale_origin) w.Float(v);
  // The radius is the largest scale times 128, half the byte range: 32 for scale 0.25.
  w.Float(std::max({spec.scale[0], spec.scale[1], spec.scale[2]}) * 128.0f);  // boundingradius
  for (int k = 0; k < 3; ++k) w.Float(0.0f);                                  // eyeposition
  w.Int(spec.numskins.value_or(static_cast<int32_t>(spec.skins.size())));
  w.Int(spec.skinwidth);
  w.Int(spec.skinheight);
  w.Int(spec.numverts.value_or(static_cast<int32_t>(numverts)));
  w.Int(static_cast<int32_t>(spec.triangles.size()));
  w.Int(spec.numframes.value_or(static_cast<int32_t>(spec.frames.size())));
  w.Int(0);  // synctype
  w.Int(spec.flags);
  w.Float(1.0f);  // size
  layout->skins = w.out.size();
  WriteSkins(w, spec);
  layout->stverts = w.out.size();
  for (const StVert &s : spec.stverts) w.Int(s.onseam), w.Int(s.s), w.Int(s.t);
  layout->triangles = w.out.size();
  for (const Triangle &t : spec.triangles) w.Int(t.facesfront), w.Int(t.v[0]), w.Int(t.v[1]), w.Int(t.v[2]);
  layout->frames = w.out.size();
  return w;
}

// A bounded reader over the file: a read past the end fails and reads nothing.
struct Reader {
  const uint8_t *data;
  size_t size, at;
  // Written as a subtraction so it cannot overflow; it relies on at never passing size, which
  // holds because Int, Float and Skip advance only after Has succeeds.
  bool Has(uint64_t n) const { return n <= size - at; }
  bool Int(int32_t *v) {
    if (!Has(4)) return false;
    std::memcpy(v, data + at, 4);
    at += 4;
    return true;
  }
  bool Float(float *v) {
    if (!Has(4)) return false;
    std::memcpy(v, data + at, 4);
    at += 4;
    return true;
  }
  bool Skip(uint64_t n) {
    if (!Has(n)) return false;
    at += static_cast<size_t>(n);
    return true;
  }
};

}  // namespace

// A frame of one pose writes no intervals; a frame of none writes a count of 0, which Load
// refuses.
std::vector<uint8_t> Write(const AliasSpec &spec) {
  Layout layout;
  Writer w = WriteUpTo(spec, &layout);
  for (const FrameSpec &frame : spec.frames) {
    w.Int(static_cast<int32_t>(frame.poses.size()));
    if (frame.poses.size() > 1)
      for (size_t i = 0; i < frame.poses.size(); ++i)
        w.Float(i < frame.intervals.size() ? frame.intervals[i] : 0.1f * static_cast<float>(i + 1));
    for (const Pose &pose : frame.poses) WritePose(w, spec, frame, pose);
  }
  return w.out;
}

Layout LayoutOf(const AliasSpec &spec) {
  Layout layout;
  WriteUpTo(spec, &layout);
  return layout;
}

bool LooksLikeAlias(const std::vector<uint8_t> &bytes) {
  int32_t ident = 0;
  if (bytes.size() < 4) return false;
  std::memcpy(&ident, bytes.data(), 4);
  return ident == kIdent;
}

aliashdr_t *Load(const uint8_t *data, size_t size, uint32_t pool, std::string *why) {
  Reader r{data, size, 0};
  // Once the 84 header bytes are present, none of the header reads below can fail, so their
  // results go unchecked.
  if (size < kHeaderSize) return *why = "shorter than its header", nullptr;
  int32_t ident = 0, version = 0;
  r.Int(&ident);
  r.Int(&version);
  if (ident != kIdent || version != kVersion) return *why = "not an alias model of version 6", nullptr;
  float floats[10];
  for (float &f : floats) r.Float(&f);
  int32_t numskins = 0, skinwidth = 0, skinheight = 0, numverts = 0, numtris = 0, numframes = 0;
  int32_t synctype = 0, flags = 0;
  float model_size = 0.0f;
  r.Int(&numskins), r.Int(&skinwidth), r.Int(&skinheight), r.Int(&numverts), r.Int(&numtris), r.Int(&numframes);
  r.Int(&synctype), r.Int(&flags), r.Float(&model_size);
  if (numskins < 0 || numverts < 0 || numtris < 0 || numframes < 0) return *why = "a count is negative", nullptr;
  if (skinwidth < 0 || skinheight < 0) return *why = "its skin size is negative", nullptr;

  // The skins, texture coordinates and triangles are passed over to reach the frames.
  const uint64_t image = static_cast<uint64_t>(skinwidth) * static_cast<uint64_t>(skinheight);
  // A non-zero type marks a group: its count and that many four-byte intervals come before count
  // images, while a single skin is one image. Sizes are multiplied in 64 bits so that large counts
  // cannot wrap.
  for (int32_t i = 0; i < numskins; ++i) {
    int32_t type, count = 1;
    if (!r.Int(&type)) return *why = "its skins run past the end of the file", nullptr;
    if (type != 0) {
      if (!r.Int(&count) || count < 0 || !r.Skip(static_cast<uint64_t>(count) * 4))
        return *why = "its skins run past the end of the file", nullptr;
    }
    if (!r.Skip(image * static_cast<uint64_t>(count))) return *why = "its skins run past the end of the file", nullptr;
  }
  // Each texture coordinate is three ints (12 bytes) and each triangle four (16).
  if (!r.Skip(static_cast<uint64_t>(numverts) * 12 + static_cast<uint64_t>(numtris) * 16))
    return *why = "its triangles run past the end of the file", nullptr;

  // First the frames' pose counts, then the header with room for every pose.
  const uint64_t pose_bytes = 24 + static_cast<uint64_t>(numverts) * 4;
  struct FrameAt {
    int32_t poses;
    size_t intervals, first_pose;
  };
  std::vector<FrameAt> frames;
  int64_t numposes = 0;
  for (int32_t i = 0; i < numframes; ++i) {
    FrameAt f{};
    if (!r.Int(&f.poses)) return *why = "its frames run past the end of the file", nullptr;
    if (f.poses < 1) return *why = "a frame group has no poses", nullptr;
    f.intervals = r.at;
    if (f.poses > 1) {
      // The whole interval block is checked at once, so the reads below cannot fail.
      if (!r.Has(static_cast<uint64_t>(f.poses) * 4)) return *why = "its frames run past the end of the file", nullptr;
      float previous = 0.0f;
      for (int32_t k = 0; k < f.poses; ++k) {
        float interval;
        r.Float(&interval);
        // The negated comparison also refuses a NaN interval.
        if (k > 0 && !(interval > previous)) return *why = "a frame group's intervals do not increase", nullptr;
        previous = interval;
      }
    }
    f.first_pose = r.at;
    if (!r.Skip(pose_bytes * static_cast<uint64_t>(f.poses)))
      return *why = "its frames run past the end of the file", nullptr;
    numposes += f.poses;
    frames.push_back(f);
  }

  MemPools &pools = Engine().pools;
  // One frame descriptor per frame follows the fixed part, with room for one even when there are
  // none.
  const size_t header_bytes =
      offsetof(aliashdr_t, frames) + sizeof(maliasframedesc_t) * static_cast<size_t>(std::max(numframes, 1));
  auto *h = static_cast<aliashdr_t *>(pools.Alloc(pool, header_bytes, true, __FILE__, __LINE__));
  if (h == nullptr) return *why = "out of memory", nullptr;
  h->ident = ident;
  h->version = version;
  std::memcpy(h->scale, floats, 12);
  std::memcpy(h->scale_origin, floats + 3, 12);
  h->boundingradius = floats[6];
  std::memcpy(h->eyeposition, floats + 7, 12);
  h->numskins = numskins, h->skinwidth = skinwidth, h->skinheight = skinheight;
  h->numverts = numverts, h->numtris = numtris, h->numframes = numframes;
  h->synctype = synctype, h->flags = flags, h->size = model_size;
  h->numposes = static_cast<int>(numposes);
  h->pposeverts = static_cast<trivertex_t **>(pools.Alloc(
      pool, sizeof(trivertex_t *) * static_cast<size_t>(std::max<int64_t>(numposes, 1)), true, __FILE__, __LINE__));
  // Poses are numbered across all frames: a one-pose frame followed by a two-pose group gets first
  // poses 0 and 1, filling slots 0, 1 and 2.
  int pose = 0;
  for (int32_t i = 0; i < numframes; ++i) {
    const FrameAt &f = frames[static_cast<size_t>(i)];
    maliasframedesc_t &desc = h->frames[i];
    desc.firstpose = pose;
    desc.numposes = f.poses;
    // Only the group's first interval is kept in the descriptor.
    if (f.poses > 1) std::memcpy(&desc.interval, data + f.intervals, 4);
    const uint8_t *at = data + f.first_pose;
    // The frame's box and name come from its first pose.
    std::memcpy(&desc.bboxmin, at, 4);
    std::memcpy(&desc.bboxmax, at + 4, 4);
    std::memcpy(desc.name, at + 8, 16);
    desc.name[15] = '\0';
    // Each pose's vertices start 24 bytes in, after the two boxes and the name.
    for (int32_t k = 0; k < f.poses; ++k, ++pose, at += pose_bytes) {
      auto *verts = static_cast<trivertex_t *>(
          pools.Alloc(pool, static_cast<size_t>(numverts) * sizeof(trivertex_t), false, __FILE__, __LINE__));
      std::memcpy(verts, at + 24, static_cast<size_t>(numverts) * sizeof(trivertex_t));
      h->pposeverts[pose] = verts;
    }
  }
  return h;
}

}  // namespace host::alias
