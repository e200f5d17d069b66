// The named models of the generator. Their numbers are chosen so that poses can be
// worked out by hand: rotations are stored at a scale of pi / 2000 (1000 = 90 degrees).
#include <cmath>

#include "host/studio/studio_generator.h"

namespace host::studio {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRotationScale = kPi / 2000.0f;  // 1000 = 90 degrees

enum Channel { kPosX, kPosY, kPosZ, kRotX, kRotY, kRotZ };

// One blend of `bones` bones, with one stream set.
std::vector<BoneChannels> Blend(size_t bones, size_t bone, Channel channel, Stream stream) {
  std::vector<BoneChannels> blend(bones);
  blend[bone][channel] = std::move(stream);
  return blend;
}

Stream Constant(int16_t value) { return {Run{1, {value}}}; }

BoneSpec Bone(std::string name, int parent, std::array<float, 3> position = {}) {
  BoneSpec bone;
  bone.name = std::move(name);
  bone.parent = parent;
  for (size_t k = 0; k < 3; ++k) bone.value[k] = position[k];
  for (size_t k = 3; k < 6; ++k) bone.scale[k] = kRotationScale;
  return bone;
}

// Two bones: "root" turns about z, "child" (its child) moves along x.
//   0 "decode": 6 frames at 10 fps, not looping; root z runs {2, 5}[0, 1000] {1, 1}[2000],
//     child x runs {3, 3}[0, 10, 20] {1, 3}[30]
//   1 "blend2": root z 0 in blend 0, 90 degrees in blend 1
//   2 "turned": root z 90 degrees
//   3 "looping": the animation of 0, looping
//   4 "blend4": root z 0, 45, 90, 135 degrees in blends 0 to 3
ModelSpec TwoBone() {
  ModelSpec spec;
  spec.bones = {Bone("root", -1), Bone("child", 0)};
  SequenceSpec decode;
  decode.label = "decode";
  decode.numframes = 6;
  decode.blends = {Blend(2, 0, kRotZ, {Run{5, {0, 1000}}, Run{1, {2000}}})};
  decode.blends[0][1][kPosX] = {Run{3, {0, 10, 20}}, Run{3, {30}}};
  SequenceSpec blend2;
  blend2.label = "blend2";
  blend2.blends = {Blend(2, 0, kRotZ, {}), Blend(2, 0, kRotZ, Constant(1000))};
  SequenceSpec turned;
  turned.label = "turned";
  turned.blends = {Blend(2, 0, kRotZ, Constant(1000))};
  SequenceSpec looping = decode;
  looping.label = "looping";
  looping.flags = STUDIOSEQ_LOOPING;
  looping.same_animation_as = 0;
  SequenceSpec blend4;
  blend4.label = "blend4";
  blend4.blends.clear();
  for (int16_t v : {0, 500, 1000, 1500}) blend4.blends.push_back(Blend(2, 0, kRotZ, Constant(v)));
  spec.sequences = {decode, blend2, turned, looping, blend4};
  return spec;
}

// The two bones with three controllers: 0 turns the root about z and wraps (index 0,
// 0 to 360 degrees), 1 moves the child along y by the mouth (index 4, 0 to 10), 2 moves
// the child along z (index 1, 0 to 100).
ModelSpec Controllers() {
  ModelSpec spec = TwoBone();
  spec.controllers = {
      {0, STUDIOAXIS_ZR | STUDIOAXIS_WRAP, 0, 360, 0}, {1, STUDIOAXIS_Y, 0, 10, 4}, {1, STUDIOAXIS_Z, 0, 100, 1}};
  spec.bones[0].controller[kRotZ] = 0;
  spec.bones[1].controller[kPosY] = 1;
  spec.bones[1].controller[kPosZ] = 2;
  return spec;
}

// The two bones with five attachments, attachment i at (i, 0, 0) on the child.
ModelSpec Attachments() {
  ModelSpec spec = TwoBone();
  for (int i = 0; i < 5; ++i) spec.attachments.push_back({1, {static_cast<float>(i + 1), 0, 0}});
  return spec;
}

// The two bones with sequence 5, "far", the animation of "decode" in group 1.
ModelSpec Grouped() {
  ModelSpec spec = TwoBone();
  SequenceSpec far = spec.sequences[0];
  far.label = "far";
  far.seqgroup = 1;
  spec.sequences.push_back(far);
  return spec;
}

// A weapon held by "Bip01 R Hand" (named here in lower case): "Weapon Body" 10 units
// along the hand's x with the muzzle attachment 5 units further, and "Loose", a root of
// its own that matches no bone of a player.
ModelSpec Weapon() {
  ModelSpec spec;
  spec.bones = {Bone("bip01 r hand", -1), Bone("Weapon Body", 0, {10, 0, 0}), Bone("Loose", -1, {0, 0, 3})};
  SequenceSpec idle;
  idle.label = "idle";
  idle.blends = {std::vector<BoneChannels>(3)};
  spec.sequences = {idle};
  spec.attachments = {{1, {5, 0, 0}}};
  return spec;
}

// One bone, six textures and two submodels. Submodel 0 holds five squares along y
// (y -20, -10, 0, 10, 20) in skin references 0 to 4: plain (index 5), fullbright (9),
// masked (all index 255), additive (7), chrome (11); skin family 1 draws
// reference 0 with texture 5 (index 13). Submodel 1 is one plain square raised by 10.
ModelSpec Box() {
  ModelSpec spec;
  spec.bones = {Bone("box", -1)};
  SequenceSpec idle;
  idle.label = "idle";
  idle.flags = STUDIOSEQ_LOOPING;
  idle.blends = {std::vector<BoneChannels>(1)};
  spec.sequences = {idle};
  spec.hitboxes = {{0, 0, {-1, -24, 0}, {1, 24, 8}}};
  BodySpec &body = spec.body;
  body.textures = {{"plain.bmp", 0, 4, 4, {5}},
                   {"fullbright.bmp", STUDIOTEX_FULLBRIGHT, 4, 4, {9}},
                   {"masked.bmp", STUDIOTEX_MASKED, 4, 4, {255}},
                   {"additive.bmp", STUDIOTEX_ADDITIVE, 4, 4, {7}},
                   {"chrome.bmp", STUDIOTEX_CHROME, 4, 4, {11}},
                   {"plain2.bmp", 0, 4, 4, {13}}};
  body.skins = {{0, 1, 2, 3, 4}, {5, 1, 2, 3, 4}};
  SubmodelSpec squares{"squares", {}};
  for (int i = 0; i < 5; ++i) {
    MeshSpec mesh;
    mesh.skinref = i;
    mesh.offset = {0, static_cast<float>(i * 10 - 20), 0};
    squares.meshes.push_back(mesh);
  }
  MeshSpec raised;
  raised.offset = {0, 0, 10};
  body.parts = {BodyPartSpec{"body", {squares, SubmodelSpec{"raised", {raised}}}}};
  return spec;
}

// The player skeleton with a wrapping controller on the root (index 0, -180 to 180, so
// that the middle value 127 a player without a gait sequence gets leaves it unturned) and a
// mouth controller on the spine (index 4, 0 to 30 degrees about y), a hit box per bone,
// five attachments on the hand (attachment i at (i + 1, 0, 0)) and sequences:
//   0 "idle" looping, 1 "shoot" 5 frames not looping with events 5001 at frame 1 and
//   5004 at frame 3 (and 4 at frame 2, below the client's range), 2 "blend2" (root 0 and
//   90 degrees), 3 "blend4" (root 0, 45, 90, 135 degrees), 4 "run" a looping gait of
//   10 frames at 30 fps swinging the thigh, with linear movement (100, 0, 0).
ModelSpec Rig() {
  ModelSpec player = PlayerSpec(0);
  ModelSpec spec;
  spec.bones = player.bones;
  const size_t bones = spec.bones.size();
  constexpr size_t kRoot = 0, kSpine = 3, kHand = 5;
  spec.controllers = {{0, STUDIOAXIS_ZR | STUDIOAXIS_WRAP, -180, 180, 0}, {3, STUDIOAXIS_YR, 0, 30, 4}};
  spec.bones[kRoot].controller[kRotZ] = 0;
  spec.bones[kSpine].controller[kRotY] = 1;
  for (size_t b = 0; b < bones; ++b)
    spec.hitboxes.push_back({static_cast<int>(b), static_cast<int>(b % 3), {-2, -2, 0}, {2, 2, 4}});
  for (int i = 0; i < 5; ++i) spec.attachments.push_back({static_cast<int>(kHand), {static_cast<float>(i + 1), 0, 0}});
  SequenceSpec idle = player.sequences[0];
  idle.flags = STUDIOSEQ_LOOPING;
  SequenceSpec shoot;
  shoot.label = "shoot";
  shoot.numframes = 5;
  shoot.blends = {std::vector<BoneChannels>(bones)};
  shoot.events = {{1, 5001, "10"}, {2, 4, ""}, {3, 5004, "20"}};
  SequenceSpec blend2;
  blend2.label = "blend2";
  blend2.blends = {Blend(bones, kRoot, kRotZ, {}), Blend(bones, kRoot, kRotZ, Constant(1000))};
  SequenceSpec blend4;
  blend4.label = "blend4";
  blend4.blends.clear();
  for (int16_t v : {0, 500, 1000, 1500}) blend4.blends.push_back(Blend(bones, kRoot, kRotZ, Constant(v)));
  SequenceSpec run = player.sequences[2];
  spec.sequences = {idle, shoot, blend2, blend4, run};
  return spec;
}

// Two bones, "root" and "tip" 8 units above it, with bone info; one square weighted
// 77 + 77 of 255 to root and tip (the rest falls to root, 178 / 255 in all).
ModelSpec Weighted() {
  ModelSpec spec;
  spec.bones = {Bone("root", -1), Bone("tip", 0, {0, 0, 8})};
  SequenceSpec idle;
  idle.label = "idle";
  idle.blends = {std::vector<BoneChannels>(2)};
  SequenceSpec bend = idle;
  bend.label = "bend";
  bend.blends = {Blend(2, 1, kRotX, Constant(1000))};
  spec.sequences = {idle, bend};
  MeshSpec mesh;
  mesh.weights = {77, 77, 0, 0};
  mesh.weight_bones = {0, 1, -1, -1};
  spec.body.textures = {TextureSpec{"skin.bmp", 0, 4, 4, {}}};
  spec.body.skins = {{0}};
  spec.body.parts = {BodyPartSpec{"body", {SubmodelSpec{"weighted", {mesh}}}}};
  spec.body.weights = spec.body.bone_info = true;
  return spec;
}

}  // namespace

ModelSpec PlayerSpec(int extra_bones) {
  ModelSpec spec;
  spec.bones = {Bone("Bip01", -1, {0, 0, 40}),       Bone("Bip01 Pelvis", 0),
                Bone("Bip01 L Thigh", 1, {0, 4, 0}), Bone("Bip01 Spine", 1, {0, 0, 5}),
                Bone("Bip01 Spine3", 3, {0, 0, 15}), Bone("Bip01 R Hand", 4, {10, -5, 0})};
  for (int i = 0; i < extra_bones; ++i) spec.bones.push_back(Bone("Bip01 Extra " + std::to_string(i), 4, {1, 0, 0}));
  const size_t bones = spec.bones.size();
  constexpr size_t kRoot = 0, kThigh = 2, kSpine = 3;

  SequenceSpec idle;
  idle.label = "idle";
  idle.blends = {std::vector<BoneChannels>(bones)};
  // The aim grid: blend row * 3 + column turns the root about z by (column - 1) x 45
  // degrees and the spine about y by (row - 1) x 30 degrees; extra bones nod a little.
  SequenceSpec aim;
  aim.label = "aim";
  aim.blends.clear();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      auto blend = Blend(bones, kRoot, kRotZ, Constant(static_cast<int16_t>((column - 1) * 500)));
      blend[kSpine][kRotY] = Constant(static_cast<int16_t>((row - 1) * 1000 / 3));
      for (size_t e = 6; e < bones; ++e) blend[e][kRotX] = Constant(static_cast<int16_t>(row * 10 + column));
      aim.blends.push_back(std::move(blend));
    }
  }
  // Gaits: the left thigh swings about y over 10 frames.
  Stream swing;
  swing.push_back(Run{10, {}});
  for (int16_t f = 0; f < 10; ++f) swing[0].values.push_back(static_cast<int16_t>(f * 100));
  SequenceSpec run;
  run.label = "run";
  run.numframes = 10;
  run.fps = 30;
  run.flags = STUDIOSEQ_LOOPING;
  run.linearmovement = {100, 0, 0};
  run.blends = {Blend(bones, kThigh, kRotY, swing)};
  SequenceSpec crouch = run;
  crouch.label = "crouch_run";
  crouch.fps = 10;
  crouch.linearmovement = {0, 0, 0};
  crouch.same_animation_as = 2;
  spec.sequences = {idle, aim, run, crouch};
  for (int i = static_cast<int>(spec.sequences.size()); i < 210; ++i) {
    SequenceSpec other = idle;
    other.label = "seq" + std::to_string(i);
    other.same_animation_as = 0;
    spec.sequences.push_back(std::move(other));
  }
  return spec;
}

ModelSpec SharedStreamSpec(int sequences, int runs) {
  ModelSpec spec;
  spec.bones = {Bone("root", -1)};
  Stream stream;
  for (int r = 0; r < runs; ++r) stream.push_back(Run{1, {static_cast<int16_t>(r % 1000)}});
  stream.push_back(Run{0, {}});  // ends the walk: the stream holds `runs` frames, no more
  SequenceSpec first;
  first.label = "shared";
  first.numframes = runs;
  first.one_stream = true;
  first.blends = {Blend(1, 0, kPosX, std::move(stream))};
  spec.sequences = {first};
  for (int i = 1; i < sequences; ++i) {
    SequenceSpec other;
    other.label = "shared" + std::to_string(i);
    other.numframes = runs;
    other.same_animation_as = 0;
    spec.sequences.push_back(std::move(other));
  }
  return spec;
}

std::optional<ModelSpec> Preset(std::string_view name) {
  if (name == "twobone") return TwoBone();
  if (name == "controllers") return Controllers();
  if (name == "attachments") return Attachments();
  if (name == "grouped") return Grouped();
  if (name == "player") return PlayerSpec(0);
  if (name == "weapon") return Weapon();
  if (name == "box") return Box();
  if (name == "rig") return Rig();
  if (name == "weighted") return Weighted();
  return std::nullopt;
}

std::vector<std::string> PresetNames() {
  return {"twobone", "controllers", "attachments", "grouped", "player", "weapon", "box", "rig", "weighted"};
}

}  // namespace host::studio
