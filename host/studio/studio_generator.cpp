/*
 * Builds studio model files in memory from a ModelSpec. Write lays the file out as one growing
 * Bytes buffer: header and fixed tables are reserved first, then filled by offset, then each
 * sequence's animation and events and finally the body are appended, and the total size goes into
 * the header last. Offsets kept in the header and tables are absolute positions in the file, while
 * animation stream offsets count from their own record. Animation of group-1 sequences goes into a
 * second buffer that becomes the group file. ShiftTables reopens a written file, moves every
 * absolute offset it knows by `by` and inserts that many zero bytes after the header.
 */
#include "host/studio/studio_generator.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace host::studio {

namespace {

constexpr int32_t kIdent = 0x44545351;  // "QSTD": our generator's files
constexpr int32_t kVersion = 1;

// A file growing at its end; records are placed by offset and written in place later.
class Bytes {
 public:
  // Pads with zeros up to a multiple of `align`, then appends `size` zero bytes and returns where
  // they start; e.g. at size 10 with align 4, two pad bytes are added and 12 is returned. Fields
  // never written therefore read as 0.
  size_t Reserve(size_t size, size_t align = 4) {
    while (data_.size() % align != 0) data_.push_back(0);
    const size_t at = data_.size();
    data_.resize(at + size, 0);
    return at;
  }
  template <typename T>
  T &At(size_t offset) {
    // The reference points into data_ and is only valid until the next Reserve, which may
    // reallocate; callers take it after their reservations for that reason.
    return *reinterpret_cast<T *>(data_.data() + offset);
  }
  size_t Size() const { return data_.size(); }
  std::vector<uint8_t> Take() { return std::move(data_); }

 private:
  std::vector<uint8_t> data_;
};

void CopyName(char *out, size_t size, std::string_view name) {
  // Zero-fills the whole field and copies at most size - 1 bytes, so the name always ends in a NUL
  // and longer names are cut.
  std::memset(out, 0, size);
  std::memcpy(out, name.data(), std::min(name.size(), size - 1));
}

// The animation block of one sequence: numblends x numbones records, then the streams,
// each record's offsets counted from the record.
int32_t WriteAnimation(Bytes &out, const SequenceSpec &seq, int numbones) {
  const size_t blends = seq.blends.size();
  // All records of the block come first, so every stream lands after its record and its offset is
  // positive; records of bones a blend does not cover stay zero.
  const size_t block = out.Reserve(blends * numbones * sizeof(mstudioanim_t));
  for (size_t b = 0; b < blends; ++b) {
    for (int i = 0; i < numbones; ++i) {
      if (static_cast<size_t>(i) >= seq.blends[b].size()) continue;
      const size_t record = block + (b * numbones + i) * sizeof(mstudioanim_t);
      for (int c = 0; c < 6; ++c) {
        const Stream &stream = seq.blends[b][static_cast<size_t>(i)][static_cast<size_t>(c)];
        if (seq.one_stream && (b > 0 || i > 0 || c > 0)) {
          // one_stream: the first channel of blend 0, bone 0 is written normally below, and each
          // later channel gets that same stream's position expressed relative to its own record.
          const size_t first = block + out.At<mstudioanim_t>(block).offset[0];
          out.At<mstudioanim_t>(record).offset[c] = static_cast<uint16_t>(first - record);
          continue;
        }
        if (stream.empty()) continue;
        size_t words = 0;
        // One header word per run plus one word per stored value; e.g. runs {5, [0, 1000]} and {1,
        // [2000]} take 3 + 2 = 5 words, 10 bytes.
        for (const Run &run : stream) words += 1 + run.values.size();
        const size_t at = out.Reserve(words * 2, 2);
        // The record's offsets are 16-bit, so a stream more than 65535 bytes past its record
        // cannot be addressed and the write stops with an exception.
        if (at - record > 0xFFFF) throw std::length_error("a stream lies too far from its record");
        out.At<mstudioanim_t>(record).offset[c] = static_cast<uint16_t>(at - record);
        size_t w = at;
        for (const Run &run : stream) {
          auto &header = out.At<mstudioanimvalue_t>(w);
          // Run header: how many values follow it and how many frames the run covers, both kept in
          // 8-bit fields.
          header.num.valid = static_cast<uint8_t>(run.values.size());
          header.num.total = static_cast<uint8_t>(run.total);
          w += 2;
          for (int16_t v : run.values) {
            out.At<mstudioanimvalue_t>(w).value = v;
            w += 2;
          }
        }
      }
    }
  }
  return static_cast<int32_t>(block);
}

BodySpec DefaultBody() {
  // Used when the spec has no body parts: one 4 x 4 texture, one skin family pointing at it, one
  // part with one submodel holding a default mesh.
  BodySpec body;
  body.textures = {TextureSpec{"skin.bmp", 0, 4, 4, {}}};
  body.skins = {{0}};
  body.parts = {BodyPartSpec{"body", {SubmodelSpec{"strip", {MeshSpec{}}}}}};
  return body;
}

// One submodel: its meshes, then the vertices and normals of every mesh (with their
// weights in a weighted model), then each mesh's strip.
void WriteSubmodel(Bytes &out, size_t model, const SubmodelSpec &spec, const BodySpec &body) {
  // Every mesh of the submodel shares one vertex array; firsts holds where each mesh starts, e.g.
  // two one-segment meshes give firsts {0, 4} and 8 vertices.
  std::vector<int> firsts;
  int numverts = 0;
  for (const MeshSpec &mesh : spec.meshes) {
    firsts.push_back(numverts);
    numverts += 2 * (mesh.segments + 1);
  }
  const size_t meshes = out.Reserve(spec.meshes.size() * sizeof(mstudiomesh_t));
  const size_t vertinfo = out.Reserve(numverts);
  const size_t verts = out.Reserve(numverts * 3 * sizeof(float));
  const size_t norminfo = out.Reserve(numverts);
  const size_t norms = out.Reserve(numverts * 3 * sizeof(float));
  size_t weights = 0;
  // Two weight sets of numverts entries each, the first for vertices and the second for normals,
  // as the two indices below record.
  if (body.weights) weights = out.Reserve(2 * numverts * sizeof(mstudioboneweight_t));
  auto &m = out.At<mstudiomodel_t>(model);
  CopyName(m.name, sizeof(m.name), spec.name);
  m.nummesh = static_cast<int32_t>(spec.meshes.size());
  m.meshindex = static_cast<int32_t>(meshes);
  m.numverts = m.numnorms = numverts;
  m.vertinfoindex = static_cast<int32_t>(vertinfo);
  m.vertindex = static_cast<int32_t>(verts);
  m.norminfoindex = static_cast<int32_t>(norminfo);
  m.normindex = static_cast<int32_t>(norms);
  if (body.weights) {
    m.blendvertinfoindex = static_cast<int32_t>(weights);
    m.blendnorminfoindex = static_cast<int32_t>(weights + numverts * sizeof(mstudioboneweight_t));
  }
  for (size_t i = 0; i < spec.meshes.size(); ++i) {
    const MeshSpec &mesh = spec.meshes[i];
    const int count = 2 * (mesh.segments + 1);
    for (int v = 0; v < count; ++v) {
      const int at = firsts[i] + v;
      // Even vertices sit at -half and odd ones at +half in y, rising one row per pair; with half
      // 4 and one segment the vertices are (0,-4,0), (0,4,0), (0,-4,8), (0,4,8). segments must be
      // positive, since it divides here and in the texture row.
      const float place[3] = {0, v % 2 == 0 ? -mesh.half : mesh.half, 2 * mesh.half * (v / 2) / mesh.segments};
      // Vertex and normal share one bone index byte each; every normal points along +x.
      out.At<uint8_t>(vertinfo + at) = out.At<uint8_t>(norminfo + at) = static_cast<uint8_t>(mesh.bone);
      for (int k = 0; k < 3; ++k) {
        out.At<float>(verts + (at * 3 + k) * sizeof(float)) = place[k] + mesh.offset[k];
        out.At<float>(norms + (at * 3 + k) * sizeof(float)) = k == 0 ? 1.0f : 0.0f;
      }
      if (body.weights) {
        for (size_t set = 0; set < 2; ++set) {
          auto &w = out.At<mstudioboneweight_t>(weights + (set * numverts + at) * sizeof(mstudioboneweight_t));
          for (size_t k = 0; k < 4; ++k) {
            w.weight[k] = mesh.weights[k];
            w.bone[k] = mesh.weight_bones[k];
          }
        }
      }
    }
  }
  for (size_t i = 0; i < spec.meshes.size(); ++i) {
    const MeshSpec &mesh = spec.meshes[i];
    // Texture size comes from skin family 0, so the texture coordinates follow the family-0
    // texture of the mesh's skin reference.
    const TextureSpec &texture = body.textures[static_cast<size_t>(body.skins[0][static_cast<size_t>(mesh.skinref)])];
    const int count = 2 * (mesh.segments + 1);
    // Command list: the vertex count, then per vertex its vertex index, normal index (the same), s
    // and t, and a closing 0.
    std::vector<int16_t> commands{static_cast<int16_t>(count)};
    for (int v = 0; v < count; ++v) {
      const auto index = static_cast<int16_t>(firsts[i] + v);
      // s is 0 on the left edge and width - 1 on the right; t climbs from 0 to height - 1 over the
      // rows.
      commands.insert(commands.end(), {index, index, static_cast<int16_t>(v % 2 == 0 ? 0 : texture.width - 1),
                                       static_cast<int16_t>((texture.height - 1) * (v / 2) / mesh.segments)});
    }
    commands.push_back(0);
    const size_t tris = out.Reserve(commands.size() * sizeof(int16_t), 2);
    std::memcpy(&out.At<int16_t>(tris), commands.data(), commands.size() * sizeof(int16_t));
    auto &r = out.At<mstudiomesh_t>(meshes + i * sizeof(mstudiomesh_t));
    // A strip of n vertices holds n - 2 triangles; one segment gives 4 vertices and 2 triangles.
    r.numtris = count - 2;
    r.triindex = static_cast<int32_t>(tris);
    r.skinref = mesh.skinref;
    r.numnorms = count;
  }
}

// The body parts with their submodels, then the textures, the skin table and the pixels
// of each texture followed by the palette.
void WriteBody(Bytes &out, const BodySpec &given) {
  // A body without parts falls back entirely to the default, its textures and skins included.
  const BodySpec body = given.parts.empty() ? DefaultBody() : given;
  const size_t parts = out.Reserve(body.parts.size() * sizeof(mstudiobodyparts_t));
  for (size_t i = 0; i < body.parts.size(); ++i) {
    const BodyPartSpec &part = body.parts[i];
    const size_t models = out.Reserve(part.submodels.size() * sizeof(mstudiomodel_t));
    auto &p = out.At<mstudiobodyparts_t>(parts + i * sizeof(mstudiobodyparts_t));
    CopyName(p.name, sizeof(p.name), part.name);
    p.nummodels = static_cast<int32_t>(part.submodels.size());
    p.modelindex = static_cast<int32_t>(models);
    // base is the product of the submodel counts of the earlier parts, e.g. parts of 2 and 3
    // submodels get bases 1 and 2, so a body number picks one submodel per part.
    int32_t base = 1;
    for (size_t k = 0; k < i; ++k) base *= static_cast<int32_t>(body.parts[k].submodels.size());
    p.base = base;
    for (size_t k = 0; k < part.submodels.size(); ++k)
      WriteSubmodel(out, models + k * sizeof(mstudiomodel_t), part.submodels[k], body);
  }
  const size_t textures = out.Reserve(body.textures.size() * sizeof(mstudiotexture_t));
  // Each family must have at least as many entries as family 0, which sets the reference count.
  const size_t numskinref = body.skins[0].size();
  const size_t skins = out.Reserve(body.skins.size() * numskinref * sizeof(int16_t), 2);
  for (size_t f = 0; f < body.skins.size(); ++f)
    for (size_t r = 0; r < numskinref; ++r) out.At<int16_t>(skins + (f * numskinref + r) * 2) = body.skins[f][r];
  size_t first_pixels = 0;
  for (size_t i = 0; i < body.textures.size(); ++i) {
    const TextureSpec &spec = body.textures[i];
    const size_t count = static_cast<size_t>(spec.width) * spec.height;
    // Each texture's pixel bytes are followed by its own 768-byte palette of 256 RGB triples.
    const size_t pixels = out.Reserve(count + 768);
    if (i == 0) first_pixels = pixels;
    auto &t = out.At<mstudiotexture_t>(textures + i * sizeof(mstudiotexture_t));
    CopyName(t.name, sizeof(t.name), spec.name);
    t.flags = spec.flags;
    t.width = spec.width;
    t.height = spec.height;
    t.index = static_cast<int32_t>(pixels);
    for (size_t p = 0; p < count; ++p)
      out.At<uint8_t>(pixels + p) = spec.pixels.empty() ? static_cast<uint8_t>(p) : spec.pixels[p % spec.pixels.size()];
    for (int c = 0; c < 256; ++c) {
      // Products are kept modulo 256, so index 16 gets red 0 and green 255.
      out.At<uint8_t>(pixels + count + c * 3) = static_cast<uint8_t>(c * 16);
      out.At<uint8_t>(pixels + count + c * 3 + 1) = static_cast<uint8_t>(255 - c * 16);
      out.At<uint8_t>(pixels + count + c * 3 + 2) = 128;
    }
  }
  // Header fields are set last because the reservations above may have moved the buffer.
  auto &header = out.At<studiohdr_t>(0);
  header.numbodyparts = static_cast<int32_t>(body.parts.size());
  header.bodypartindex = static_cast<int32_t>(parts);
  header.numtextures = static_cast<int32_t>(body.textures.size());
  header.textureindex = static_cast<int32_t>(textures);
  header.texturedataindex = static_cast<int32_t>(first_pixels);
  header.numskinref = static_cast<int32_t>(numskinref);
  header.numskinfamilies = static_cast<int32_t>(body.skins.size());
  header.skinindex = static_cast<int32_t>(skins);
  if (body.weights) header.flags |= STUDIOHDR_BONE_WEIGHTS;
}

// Pose-to-bone matrices of bones that carry no rotation in their pose: the inverse of
// each bone's position in the model.
void WriteBoneInfo(Bytes &out, size_t at, const std::vector<BoneSpec> &bones) {
  for (size_t i = 0; i < bones.size(); ++i) {
    float position[3] = {};
    // The position is the sum of positions up the parent chain, which must end at -1; rotations
    // are not taken into account.
    for (int b = static_cast<int>(i); b >= 0; b = bones[static_cast<size_t>(b)].parent)
      for (size_t k = 0; k < 3; ++k) position[k] += bones[static_cast<size_t>(b)].value[k];
    auto &info = out.At<mstudioboneinfo_t>(at + i * sizeof(mstudioboneinfo_t));
    for (int r = 0; r < 3; ++r) {
      info.poseToBone[r][r] = 1;
      // Identity rotation with the negated position, e.g. a bone 8 above its root gets -8 in the z
      // row.
      info.poseToBone[r][3] = -position[r];
    }
    // Only the w components are set, making both quaternions identity.
    info.qAlignment[3] = info.quat[3] = 1;
  }
}

void WriteSequence(Bytes &out, size_t at, const SequenceSpec &s) {
  auto &d = out.At<mstudioseqdesc_t>(at);
  CopyName(d.label, sizeof(d.label), s.label);
  d.fps = s.fps;
  d.flags = s.flags;
  d.numframes = s.numframes;
  d.motiontype = s.motiontype;
  d.motionbone = s.motionbone;
  for (int k = 0; k < 3; ++k) d.linearmovement[k] = s.linearmovement[static_cast<size_t>(k)];
  d.numblends = static_cast<int32_t>(s.blends.size());
  // Every sequence gets a fixed ±16 box; animindex and events are filled by Write.
  for (int k = 0; k < 3; ++k) {  // the header's box
    d.bbmin[k] = -16;
    d.bbmax[k] = 16;
  }
  d.seqgroup = s.seqgroup;
}

}  // namespace

// Divides by the scale and rounds to nearest: Fixed(pi / 2, pi / 2000) gives 1000.
int16_t Fixed(float value, float scale) { return static_cast<int16_t>(std::lround(value / scale)); }

std::string GroupPath(std::string_view path) {
  std::string group(path);
  // Only a trailing ".mdl" counts: "a.mdl" becomes "a01.mdl", while "a" or "a.mdl.bak" just get
  // "01" appended.
  const size_t dot = group.rfind(".mdl");
  if (dot == std::string::npos || dot + 4 != group.size()) return group + "01";
  return group.insert(dot, "01");
}

std::vector<uint8_t> ShiftTables(std::vector<uint8_t> model, int by) {
  StudioFile file(model);
  studiohdr_t &h = file.Header();
  // Only absolute offsets move; stream offsets inside animation blocks count from their records
  // and stay valid.
  const auto move = [by](int32_t &offset) { offset += by; };
  for (int i = 0; i < h.numseq; ++i) {
    mstudioseqdesc_t &s = file.Sequence(i);
    // Group-1 animation lives in the group file, so its animindex is left alone.
    if (s.seqgroup == 0) move(s.animindex);
    // Offsets of 0 mean no table and are kept, as with the bone-weight indices below.
    if (s.numevents > 0) move(s.eventindex);
  }
  for (int p = 0; p < h.numbodyparts; ++p) {
    for (int m = 0; m < file.BodyPart(p).nummodels; ++m) {
      mstudiomodel_t &sub = file.Submodel(p, m);
      for (int j = 0; j < sub.nummesh; ++j) move(file.Mesh(p, m, j).triindex);
      for (int32_t *offset : {&sub.meshindex, &sub.vertinfoindex, &sub.vertindex, &sub.norminfoindex, &sub.normindex})
        move(*offset);
      if (sub.blendvertinfoindex != 0) move(sub.blendvertinfoindex);
      if (sub.blendnorminfoindex != 0) move(sub.blendnorminfoindex);
    }
    move(file.BodyPart(p).modelindex);
  }
  for (int i = 0; i < h.numtextures; ++i) move(file.Texture(i).index);
  for (int32_t *offset : {&h.boneindex, &h.bonecontrollerindex, &h.hitboxindex, &h.seqindex, &h.seqgroupindex,
                          &h.textureindex, &h.texturedataindex, &h.skinindex, &h.bodypartindex, &h.attachmentindex})
    move(*offset);
  // Every offset and the length are changed before the insert, because the insert can reallocate
  // and every reference taken through file points into the old storage.
  h.length += by;
  model.insert(model.begin() + sizeof(studiohdr_t), static_cast<size_t>(by), 0);
  return model;
}

StudioFiles Write(const ModelSpec &spec, std::string_view path) {
  Bytes out;
  // Reservation order fixes the layout: header, bones, optional bone info, hit boxes, controllers,
  // sequences, groups, attachments, then animation and events, then the body.
  out.Reserve(sizeof(studiohdr_t));
  const int numbones = static_cast<int>(spec.bones.size());
  const size_t bones = out.Reserve(numbones * sizeof(mstudiobone_t));
  const bool bone_info = spec.body.bone_info;
  if (bone_info) WriteBoneInfo(out, out.Reserve(numbones * sizeof(mstudioboneinfo_t)), spec.bones);
  const size_t hitboxes = out.Reserve(spec.hitboxes.size() * sizeof(mstudiobbox_t));
  const size_t controllers = out.Reserve(spec.controllers.size() * sizeof(mstudiobonecontroller_t));
  const size_t seqs = out.Reserve(spec.sequences.size() * sizeof(mstudioseqdesc_t));
  bool grouped = false;
  // Any sequence in group 1 adds a second group entry and the separate group file.
  for (const SequenceSpec &s : spec.sequences) grouped |= s.seqgroup == 1;
  const int numgroups = grouped ? 2 : 1;
  const size_t groups = out.Reserve(numgroups * sizeof(mstudioseqgroup_t));
  const size_t attachments = out.Reserve(spec.attachments.size() * sizeof(mstudioattachment_t));

  {
    // Scoped so this reference is dropped before the later reservations can move the buffer.
    auto &h = out.At<studiohdr_t>(0);
    h.ident = kIdent;
    h.version = kVersion;
    // The path stands in for an empty spec name; CopyName cuts it to the field.
    CopyName(h.name, sizeof(h.name), spec.name.empty() ? path : std::string_view(spec.name));
    h.numbones = numbones;
    h.boneindex = static_cast<int32_t>(bones);
    h.numbonecontrollers = static_cast<int32_t>(spec.controllers.size());
    h.bonecontrollerindex = static_cast<int32_t>(controllers);
    h.numseq = static_cast<int32_t>(spec.sequences.size());
    h.seqindex = static_cast<int32_t>(seqs);
    h.numseqgroups = numgroups;
    h.seqgroupindex = static_cast<int32_t>(groups);
    h.numhitboxes = static_cast<int32_t>(spec.hitboxes.size());
    h.hitboxindex = static_cast<int32_t>(hitboxes);
    if (bone_info) h.flags |= STUDIOHDR_BONE_INFO;
    h.numattachments = static_cast<int32_t>(spec.attachments.size());
    h.attachmentindex = static_cast<int32_t>(attachments);
    for (int k = 0; k < 3; ++k) {
      h.bbmin[k] = h.min[k] = -16;
      h.bbmax[k] = h.max[k] = 16;
    }
  }
  for (int i = 0; i < numbones; ++i) {
    const BoneSpec &b = spec.bones[static_cast<size_t>(i)];
    auto &r = out.At<mstudiobone_t>(bones + i * sizeof(mstudiobone_t));
    CopyName(r.name, sizeof(r.name), b.name);
    r.parent = b.parent;
    for (size_t c = 0; c < 6; ++c) {
      r.bonecontroller[c] = b.controller[c];
      r.value[c] = b.value[c];
      r.scale[c] = b.scale[c];
    }
  }
  for (size_t i = 0; i < spec.controllers.size(); ++i) {
    const ControllerSpec &c = spec.controllers[i];
    auto &r = out.At<mstudiobonecontroller_t>(controllers + i * sizeof(mstudiobonecontroller_t));
    r.bone = c.bone;
    r.type = c.type;
    r.start = c.start;
    r.end = c.end;
    r.index = c.index;
  }
  CopyName(out.At<mstudioseqgroup_t>(groups).label, 32, "default");
  if (grouped) {
    auto &g = out.At<mstudioseqgroup_t>(groups + sizeof(mstudioseqgroup_t));
    CopyName(g.label, sizeof(g.label), "group01");
    CopyName(g.name, sizeof(g.name), GroupPath(path));
  }
  for (size_t i = 0; i < spec.hitboxes.size(); ++i) {
    const HitboxSpec &b = spec.hitboxes[i];
    auto &r = out.At<mstudiobbox_t>(hitboxes + i * sizeof(mstudiobbox_t));
    r.bone = b.bone;
    r.group = b.group;
    for (size_t k = 0; k < 3; ++k) {
      r.bbmin[k] = b.mins[k];
      r.bbmax[k] = b.maxs[k];
    }
  }
  for (size_t i = 0; i < spec.attachments.size(); ++i) {
    auto &a = out.At<mstudioattachment_t>(attachments + i * sizeof(mstudioattachment_t));
    a.bone = spec.attachments[i].bone;
    for (size_t k = 0; k < 3; ++k) a.org[k] = spec.attachments[i].org[k];
  }

  Bytes group;
  // The group file begins with its own header, so its animation offsets count from that file's
  // start.
  if (grouped) group.Reserve(sizeof(studioseqhdr_t));
  std::vector<int32_t> animindex(spec.sequences.size(), 0);
  for (size_t i = 0; i < spec.sequences.size(); ++i) {
    const SequenceSpec &s = spec.sequences[i];
    const size_t at = seqs + i * sizeof(mstudioseqdesc_t);
    WriteSequence(out, at, s);
    // Only an earlier sequence can be reused; -1, itself or a later index writes a block of its
    // own.
    if (s.same_animation_as >= 0 && static_cast<size_t>(s.same_animation_as) < i) {
      animindex[i] = animindex[static_cast<size_t>(s.same_animation_as)];
    } else {
      animindex[i] = WriteAnimation(s.seqgroup == 1 ? group : out, s, numbones);
    }
    // Looked up again, since WriteAnimation may have grown the buffer under the earlier reference.
    out.At<mstudioseqdesc_t>(at).animindex = animindex[i];
    if (!s.events.empty()) {
      // Events always go in the model file, even for group-1 sequences.
      const size_t events = out.Reserve(s.events.size() * sizeof(mstudioevent_t));
      for (size_t e = 0; e < s.events.size(); ++e) {
        auto &r = out.At<mstudioevent_t>(events + e * sizeof(mstudioevent_t));
        r.frame = s.events[e].frame;
        r.event = s.events[e].event;
        CopyName(r.options, sizeof(r.options), s.events[e].options);
      }
      out.At<mstudioseqdesc_t>(at).numevents = static_cast<int32_t>(s.events.size());
      out.At<mstudioseqdesc_t>(at).eventindex = static_cast<int32_t>(events);
    }
  }
  WriteBody(out, spec.body);
  // Written after the body, the last thing appended, so the length covers the whole file.
  out.At<studiohdr_t>(0).length = static_cast<int32_t>(out.Size());

  StudioFiles files;
  if (grouped) {
    auto &g = group.At<studioseqhdr_t>(0);
    g.ident = kIdent;
    g.version = kVersion;
    CopyName(g.name, sizeof(g.name), GroupPath(path));
    g.length = static_cast<int32_t>(group.Size());
    files.group = group.Take();
  }
  files.model = out.Take();
  return files;
}

}  // namespace host::studio
