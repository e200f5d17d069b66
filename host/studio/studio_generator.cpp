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
  size_t Reserve(size_t size, size_t align = 4) {
    while (data_.size() % align != 0) data_.push_back(0);
    const size_t at = data_.size();
    data_.resize(at + size, 0);
    return at;
  }
  template <typename T>
  T &At(size_t offset) {
    return *reinterpret_cast<T *>(data_.data() + offset);
  }
  size_t Size() const { return data_.size(); }
  std::vector<uint8_t> Take() { return std::move(data_); }

 private:
  std::vector<uint8_t> data_;
};

void CopyName(char *out, size_t size, std::string_view name) {
  std::memset(out, 0, size);
  std::memcpy(out, name.data(), std::min(name.size(), size - 1));
}

// The animation block of one sequence: numblends x numbones records, then the streams,
// each record's offsets counted from the record.
int32_t WriteAnimation(Bytes &out, const SequenceSpec &seq, int numbones) {
  const size_t blends = seq.blends.size();
  const size_t block = out.Reserve(blends * numbones * sizeof(mstudioanim_t));
  for (size_t b = 0; b < blends; ++b) {
    for (int i = 0; i < numbones; ++i) {
      if (static_cast<size_t>(i) >= seq.blends[b].size()) continue;
      const size_t record = block + (b * numbones + i) * sizeof(mstudioanim_t);
      for (int c = 0; c < 6; ++c) {
        const Stream &stream = seq.blends[b][static_cast<size_t>(i)][static_cast<size_t>(c)];
        if (stream.empty()) continue;
        size_t words = 0;
        for (const Run &run : stream) words += 1 + run.values.size();
        const size_t at = out.Reserve(words * 2, 2);
        if (at - record > 0xFFFF) throw std::length_error("a stream lies too far from its record");
        out.At<mstudioanim_t>(record).offset[c] = static_cast<uint16_t>(at - record);
        size_t w = at;
        for (const Run &run : stream) {
          auto &header = out.At<mstudioanimvalue_t>(w);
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

// One body part, one submodel on bone 0: a strip of four vertices over a 4 x 4 texture.
void WriteBody(Bytes &out) {
  auto header = [&]() -> studiohdr_t & { return out.At<studiohdr_t>(0); };
  const size_t part = out.Reserve(sizeof(mstudiobodyparts_t));
  const size_t model = out.Reserve(sizeof(mstudiomodel_t));
  const size_t mesh = out.Reserve(sizeof(mstudiomesh_t));
  const size_t vertinfo = out.Reserve(4);
  const size_t verts = out.Reserve(4 * 3 * sizeof(float));
  const size_t norminfo = out.Reserve(4);
  const size_t norms = out.Reserve(4 * 3 * sizeof(float));
  const int16_t commands[] = {4, 0, 0, 0, 0, 1, 1, 3, 0, 2, 2, 0, 3, 3, 3, 3, 3, 0};
  const size_t tris = out.Reserve(sizeof(commands), 2);
  const size_t texture = out.Reserve(sizeof(mstudiotexture_t));
  const size_t skins = out.Reserve(sizeof(int16_t), 2);
  const size_t pixels = out.Reserve(16 + 768);

  header().numbodyparts = 1;
  header().bodypartindex = static_cast<int32_t>(part);
  auto &p = out.At<mstudiobodyparts_t>(part);
  CopyName(p.name, sizeof(p.name), "body");
  p.nummodels = 1;
  p.base = 1;
  p.modelindex = static_cast<int32_t>(model);
  auto &m = out.At<mstudiomodel_t>(model);
  CopyName(m.name, sizeof(m.name), "strip");
  m.nummesh = 1;
  m.meshindex = static_cast<int32_t>(mesh);
  m.numverts = m.numnorms = 4;
  m.vertinfoindex = static_cast<int32_t>(vertinfo);
  m.vertindex = static_cast<int32_t>(verts);
  m.norminfoindex = static_cast<int32_t>(norminfo);
  m.normindex = static_cast<int32_t>(norms);
  auto &sh = out.At<mstudiomesh_t>(mesh);
  sh.numtris = 2;
  sh.triindex = static_cast<int32_t>(tris);
  sh.numnorms = 4;
  const float square[4][3] = {{0, -4, 0}, {0, 4, 0}, {0, -4, 8}, {0, 4, 8}};
  for (int v = 0; v < 4; ++v) {
    for (int k = 0; k < 3; ++k) {
      out.At<float>(verts + (v * 3 + k) * sizeof(float)) = square[v][k];
      out.At<float>(norms + (v * 3 + k) * sizeof(float)) = k == 0 ? 1.0f : 0.0f;
    }
  }
  std::memcpy(&out.At<int16_t>(tris), commands, sizeof(commands));
  auto &t = out.At<mstudiotexture_t>(texture);
  CopyName(t.name, sizeof(t.name), "skin.bmp");
  t.width = t.height = 4;
  t.index = static_cast<int32_t>(pixels);
  for (int i = 0; i < 16; ++i) out.At<uint8_t>(pixels + i) = static_cast<uint8_t>(i);
  for (int i = 0; i < 256; ++i) {
    out.At<uint8_t>(pixels + 16 + i * 3) = static_cast<uint8_t>(i * 16);
    out.At<uint8_t>(pixels + 16 + i * 3 + 1) = static_cast<uint8_t>(255 - i * 16);
    out.At<uint8_t>(pixels + 16 + i * 3 + 2) = 128;
  }
  header().numtextures = 1;
  header().textureindex = static_cast<int32_t>(texture);
  header().texturedataindex = static_cast<int32_t>(pixels);
  header().numskinref = header().numskinfamilies = 1;
  header().skinindex = static_cast<int32_t>(skins);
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
  d.seqgroup = s.seqgroup;
}

}  // namespace

int16_t Fixed(float value, float scale) { return static_cast<int16_t>(std::lround(value / scale)); }

std::string GroupPath(std::string_view path) {
  std::string group(path);
  const size_t dot = group.rfind(".mdl");
  if (dot == std::string::npos || dot + 4 != group.size()) return group + "01";
  return group.insert(dot, "01");
}

StudioFiles Write(const ModelSpec &spec, std::string_view path) {
  Bytes out;
  out.Reserve(sizeof(studiohdr_t));
  const int numbones = static_cast<int>(spec.bones.size());
  const size_t bones = out.Reserve(numbones * sizeof(mstudiobone_t));
  const size_t controllers = out.Reserve(spec.controllers.size() * sizeof(mstudiobonecontroller_t));
  const size_t seqs = out.Reserve(spec.sequences.size() * sizeof(mstudioseqdesc_t));
  bool grouped = false;
  for (const SequenceSpec &s : spec.sequences) grouped |= s.seqgroup == 1;
  const int numgroups = grouped ? 2 : 1;
  const size_t groups = out.Reserve(numgroups * sizeof(mstudioseqgroup_t));
  const size_t attachments = out.Reserve(spec.attachments.size() * sizeof(mstudioattachment_t));

  {
    auto &h = out.At<studiohdr_t>(0);
    h.ident = kIdent;
    h.version = kVersion;
    CopyName(h.name, sizeof(h.name), spec.name.empty() ? path : std::string_view(spec.name));
    h.numbones = numbones;
    h.boneindex = static_cast<int32_t>(bones);
    h.numbonecontrollers = static_cast<int32_t>(spec.controllers.size());
    h.bonecontrollerindex = static_cast<int32_t>(controllers);
    h.numseq = static_cast<int32_t>(spec.sequences.size());
    h.seqindex = static_cast<int32_t>(seqs);
    h.numseqgroups = numgroups;
    h.seqgroupindex = static_cast<int32_t>(groups);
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
  for (size_t i = 0; i < spec.attachments.size(); ++i) {
    auto &a = out.At<mstudioattachment_t>(attachments + i * sizeof(mstudioattachment_t));
    a.bone = spec.attachments[i].bone;
    for (size_t k = 0; k < 3; ++k) a.org[k] = spec.attachments[i].org[k];
  }

  Bytes group;
  if (grouped) group.Reserve(sizeof(studioseqhdr_t));
  std::vector<int32_t> animindex(spec.sequences.size(), 0);
  for (size_t i = 0; i < spec.sequences.size(); ++i) {
    const SequenceSpec &s = spec.sequences[i];
    const size_t at = seqs + i * sizeof(mstudioseqdesc_t);
    WriteSequence(out, at, s);
    if (s.same_animation_as >= 0 && static_cast<size_t>(s.same_animation_as) < i) {
      animindex[i] = animindex[static_cast<size_t>(s.same_animation_as)];
    } else {
      animindex[i] = WriteAnimation(s.seqgroup == 1 ? group : out, s, numbones);
    }
    out.At<mstudioseqdesc_t>(at).animindex = animindex[i];
    if (!s.events.empty()) {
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
  WriteBody(out);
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
