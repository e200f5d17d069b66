// The one generator of studio model files: a model described as plain records (bones,
// controllers, sequences whose channels are written as runs, attachments) becomes a file
// in the engine's layout (engine/studio.h), with a sequence-group file when a sequence
// lies in group 1, and one body part whose submodel has a triangle-strip mesh, a 4 x 4
// paletted texture and one skin row, unless the model describes its own body (textures,
// skin families, submodels of quads, hit boxes, bone weights and bone info).
//
// Tests, scenarios ("make model PRESET PATH") and benchmarks take their models from the
// named presets here. StudioFile gives the records of a written file by number, so a
// test can damage any field before the file is loaded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/studio.h"

namespace host::studio {

// One run of a value stream: `total` frames, the first values.size() of them stored.
struct Run {
  int total = 1;
  std::vector<int16_t> values;
};
using Stream = std::vector<Run>;  // empty: the channel has no stream

// The six channel streams of one bone in one blend: position x, y, z, rotation x, y, z.
using BoneChannels = std::array<Stream, 6>;

struct BoneSpec {
  std::string name;
  int parent = -1;
  std::array<int, 6> controller{-1, -1, -1, -1, -1, -1};
  std::array<float, 6> value{};
  std::array<float, 6> scale{1, 1, 1, 1, 1, 1};
};

struct ControllerSpec {
  int bone = 0;
  int type = 0;
  float start = 0;
  float end = 0;
  int index = 0;
};

struct EventSpec {
  int frame = 0;
  int event = 5001;
  std::string options;
};

struct SequenceSpec {
  std::string label;
  float fps = 10;
  int flags = 0;
  int numframes = 1;
  int motiontype = 0;
  int motionbone = 0;
  std::array<float, 3> linearmovement{};
  int seqgroup = 0;  // 0 in the model, 1 in the sequence-group file
  // One entry per blend (1, 2, 4 or 9), each with one entry per bone; a blend with fewer
  // bones than the model leaves the others without streams.
  std::vector<std::vector<BoneChannels>> blends{{}};
  // A sequence may reuse another's animation block instead of its own (same blends).
  int same_animation_as = -1;
  // Every channel of the block points at one copy of blend 0's first stream of bone 0, as
  // a writer that shares equal streams lays them out.
  bool one_stream = false;
  std::vector<EventSpec> events;
};

struct AttachmentSpec {
  int bone = 0;
  std::array<float, 3> org{};
};

struct HitboxSpec {
  int bone = 0;
  int group = 0;
  std::array<float, 3> mins{};
  std::array<float, 3> maxs{};
};

// A texture of `width` x `height` indices into the shared palette (index i is
// (16 i, 255 - 16 i, 128)); empty `pixels` counts 0, 1, 2... over the texture.
struct TextureSpec {
  std::string name;
  uint32_t flags = 0;
  int width = 4;
  int height = 4;
  std::vector<uint8_t> pixels;
};

// A square mesh facing +x: y in [-half, half], z in [0, 2 half], moved by `offset`, one
// strip of `segments` rows (2 x (segments + 1) vertices, left and right rising in z), its
// vertices on `bone`, or weighted to `weight_bones` by `weights` in a weighted model.
struct MeshSpec {
  int skinref = 0;
  int segments = 1;
  int bone = 0;
  float half = 4;
  std::array<float, 3> offset{};
  std::array<uint8_t, 4> weights{255, 0, 0, 0};
  std::array<int8_t, 4> weight_bones{0, -1, -1, -1};
};

struct SubmodelSpec {
  std::string name;
  std::vector<MeshSpec> meshes;
};

struct BodyPartSpec {
  std::string name;
  std::vector<SubmodelSpec> submodels;
};

// An empty body writes the default: one part, one submodel, one mesh, one texture.
struct BodySpec {
  std::vector<TextureSpec> textures;
  std::vector<std::vector<int16_t>> skins;  // per family, one texture per skin reference
  std::vector<BodyPartSpec> parts;
  bool weights = false;    // bone weights per vertex and normal
  bool bone_info = false;  // pose-to-bone matrices after the bones
};

struct ModelSpec {
  std::string name;
  std::vector<BoneSpec> bones;
  std::vector<ControllerSpec> controllers;
  std::vector<SequenceSpec> sequences;
  std::vector<AttachmentSpec> attachments;
  std::vector<HitboxSpec> hitboxes;
  BodySpec body;
};

// A written model: the file and, when a sequence lies in group 1, the group's file,
// whose path is the model's with "01" before ".mdl".
struct StudioFiles {
  std::vector<uint8_t> model;
  std::vector<uint8_t> group;  // empty without a group-1 sequence
};

// The file of a model written under `path` (the model's name and its group's file name
// follow from it).
StudioFiles Write(const ModelSpec &spec, std::string_view path);
std::string GroupPath(std::string_view path);

// The records of a written file by number, read and written in place.
class StudioFile {
 public:
  explicit StudioFile(std::vector<uint8_t> &bytes) : bytes_(bytes) {}
  studiohdr_t &Header() { return At<studiohdr_t>(0); }
  mstudiobone_t &Bone(int i) { return At<mstudiobone_t>(Header().boneindex + i * sizeof(mstudiobone_t)); }
  mstudiobonecontroller_t &Controller(int i) {
    return At<mstudiobonecontroller_t>(Header().bonecontrollerindex + i * sizeof(mstudiobonecontroller_t));
  }
  mstudioseqdesc_t &Sequence(int i) { return At<mstudioseqdesc_t>(Header().seqindex + i * sizeof(mstudioseqdesc_t)); }
  mstudioseqgroup_t &Group(int i) {
    return At<mstudioseqgroup_t>(Header().seqgroupindex + i * sizeof(mstudioseqgroup_t));
  }
  mstudiobbox_t &Hitbox(int i) { return At<mstudiobbox_t>(Header().hitboxindex + i * sizeof(mstudiobbox_t)); }
  mstudiotexture_t &Texture(int i) {
    return At<mstudiotexture_t>(Header().textureindex + i * sizeof(mstudiotexture_t));
  }
  mstudiobodyparts_t &BodyPart(int i) {
    return At<mstudiobodyparts_t>(Header().bodypartindex + i * sizeof(mstudiobodyparts_t));
  }
  mstudiomodel_t &Submodel(int part, int i) {
    return At<mstudiomodel_t>(BodyPart(part).modelindex + i * sizeof(mstudiomodel_t));
  }
  mstudiomesh_t &Mesh(int part, int submodel, int i) {
    return At<mstudiomesh_t>(Submodel(part, submodel).meshindex + i * sizeof(mstudiomesh_t));
  }
  mstudioattachment_t &Attachment(int i) {
    return At<mstudioattachment_t>(Header().attachmentindex + i * sizeof(mstudioattachment_t));
  }
  // Blend `blend`'s record of bone `bone` in a group-0 sequence.
  mstudioanim_t &Anim(int seq, int blend, int bone) {
    return At<mstudioanim_t>(Sequence(seq).animindex + (blend * Header().numbones + bone) * sizeof(mstudioanim_t));
  }
  // The first run header of a channel of a group-0 sequence.
  mstudioanimvalue_t &Stream(int seq, int blend, int bone, int channel) {
    const size_t record = Sequence(seq).animindex + (blend * Header().numbones + bone) * sizeof(mstudioanim_t);
    return At<mstudioanimvalue_t>(record + Anim(seq, blend, bone).offset[channel]);
  }

  template <typename T>
  T &At(size_t offset) {
    return *reinterpret_cast<T *>(bytes_.data() + offset);
  }

 private:
  std::vector<uint8_t> &bytes_;
};

// A written model file with `by` bytes more after its header, so that every table lies
// `by` bytes further on (every offset moved with it): by 2, the tables of 32-bit fields
// start between 4-byte boundaries, as after a table of 16-bit values; by 1, at odd
// offsets. The animation of group-1 sequences lies in their own file and stays.
std::vector<uint8_t> ShiftTables(std::vector<uint8_t> model, int by);

// The named models, and the names there are.
std::optional<ModelSpec> Preset(std::string_view name);
std::vector<std::string> PresetNames();

// A player skeleton: "Bip01", "Bip01 Pelvis", "Bip01 L Thigh", "Bip01 Spine",
// "Bip01 Spine3", "Bip01 R Hand", then `extra_bones` more hanging from the spine.
// Sequence 0 idle, 1 the 9-blend aim grid, 2 a gait with linear movement, 3 a gait
// without, 4 a second aim grid; 210 sequences in all (the rest share the idle's block).
ModelSpec PlayerSpec(int extra_bones);

// One bone and `sequences` sequences of `runs` frames each, all of them sharing the first
// sequence's animation block, whose six channels point at one stream of `runs`
// single-frame runs and a run of total 0 that ends it: a file whose every channel asks for
// the whole of one long stream.
ModelSpec SharedStreamSpec(int sequences, int runs);

// Fixed-point helpers for the channels: a rotation in radians at the given scale.
int16_t Fixed(float value, float scale);

}  // namespace host::studio
