// Studio bones and animation on the generator's models: decoding through the bone
// matrices, frames, controllers, transitions, the entity transform, player legs, bone
// merging, attachments and client events.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/player_info.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "host/studio/studio_generator.h"

namespace {

namespace studio = host::studio;

mstudioanim_t *GroupZeroAnim(studiohdr_t *h, model_t *, mstudioseqdesc_t *seq) {
  if (seq->animindex <= 0 || seq->animindex >= h->length) return nullptr;
  return reinterpret_cast<mstudioanim_t *>(reinterpret_cast<byte *>(h) + seq->animindex);
}
mstudioanim_t *NoAnim(studiohdr_t *, model_t *, mstudioseqdesc_t *) { return nullptr; }

std::vector<std::string> g_events;
void StudioEvent(const mstudioevent_t *event, const cl_entity_t *) {
  g_events.push_back(std::to_string(event->event) + " " + event->options);
}
dlight_t g_elight;
int g_elights = 0;
dlight_t *AllocElight(int) {
  ++g_elights;
  return &g_elight;
}

class GlrenderStudioBones : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gEngfuncs;
    gEngfuncs.R_StudioGetAnim = GroupZeroAnim;
    gEngfuncs.pfnStudioEvent = StudioEvent;
    gEngfuncs.CL_AllocElight = AllocElight;
    g_events.clear();
    g_elights = 0;
    g_studio.time = 1.0;
    g_studio.frametime = 0.1;
    g_studio.interpolate = true;
    model_.type = mod_studio;
    entity_.model = &model_;
    RI.currententity = &entity_;
    RI.currentmodel = &model_;
  }
  void TearDown() override {
    gEngfuncs = saved_;
    RI.currententity = nullptr;
    RI.currentmodel = nullptr;
    m_pStudioHeader = nullptr;
    m_pPlayerInfo = nullptr;
  }
  // The preset's file, its header current.
  studio::StudioFile Load(const std::string &preset, void (*change)(studio::ModelSpec &) = nullptr) {
    studio::ModelSpec spec = *studio::Preset(preset);
    if (change != nullptr) change(spec);
    bytes_ = studio::Write(spec, "models/test.mdl").model;
    R_StudioSetHeader(bytes_.data());
    return studio::StudioFile(bytes_);
  }
  // Sequence `seq` at fractional frame f of a sequence of `frames` frames, bones built.
  void Pose(int seq, float f, int frames) {
    entity_.curstate.sequence = seq;
    entity_.curstate.frame = frames > 1 ? f * 256.0f / (frames - 1) : 0.0f;
    entity_.curstate.framerate = 0.0f;
    R_StudioSetUpTransform(&entity_);
    R_StudioSetupBones(&entity_);
  }
  static void ExpectOrigin(int bone, float x, float y, float z, float tolerance = 1e-3f) {
    EXPECT_NEAR(g_studio.bonestransform[bone][0][3], x, tolerance);
    EXPECT_NEAR(g_studio.bonestransform[bone][1][3], y, tolerance);
    EXPECT_NEAR(g_studio.bonestransform[bone][2][3], z, tolerance);
  }
  // The bone's turn about z in degrees.
  static float Yaw(int bone) {
    return atan2f(g_studio.bonestransform[bone][1][0], g_studio.bonestransform[bone][0][0]) * 180.0f / M_PI;
  }

  ref_api_t saved_{};
  std::vector<uint8_t> bytes_;
  model_t model_{};
  cl_entity_t entity_{};
};

// "decode": the root turns 0, 90 (held to frame 4), 180 degrees; the child moves 0, 10,
// 20 and then 30 along the root's x.
TEST_F(GlrenderStudioBones, StreamsDecodeIntoTheBoneMatrices) {
  Load("twobone");
  struct Case {
    float frame, x, y;
  } cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 3.5355f, 3.5355f}, {2.5f, 0.0f, 25.0f}, {4.0f, 0.0f, 30.0f}};
  for (const Case &c : cases) {
    Pose(0, c.frame, 6);
    ExpectOrigin(1, c.x, c.y, 0.0f);
  }
  // Without an animation block every channel keeps its base value.
  gEngfuncs.R_StudioGetAnim = NoAnim;
  Pose(0, 2.0f, 6);
  ExpectOrigin(1, 0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(Yaw(0), 0.0f, 1e-3f);
}

TEST_F(GlrenderStudioBones, FramesStopShortLoopOrSampleAtTheirEnds) {
  studio::StudioFile file = Load("twobone");
  mstudioseqdesc_t &decode = file.Sequence(0);
  entity_.curstate.frame = 255.0f;
  entity_.curstate.framerate = 1.0f;
  entity_.curstate.animtime = 0.0f;
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &decode, 100.0), 6 - 1.001f);
  mstudioseqdesc_t one = decode;
  one.numframes = 1;
  one.flags = STUDIOSEQ_LOOPING;
  entity_.curstate.frame = 0.0f;
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &one, 0.25), 0.25f * 10.0f);
  // A one-frame sequence reads no second sample past its stream.
  one.flags = 0;
  Pose(2, 0.0f, 1);
  EXPECT_NEAR(Yaw(0), 90.0f, 1e-3f);
}

// Rates from the server (the entity's) and from the file (the sequence's) that no animation
// runs at: a finite one still wraps a loop into its frames, one that is not finite holds
// the frame where a zero rate would.
TEST_F(GlrenderStudioBones, FrameRatesOutsideAnyRangeWrapOrHoldTheFrame) {
  studio::StudioFile file = Load("twobone");
  mstudioseqdesc_t loop = file.Sequence(0);
  loop.flags = STUDIOSEQ_LOOPING;
  loop.numframes = 10;
  loop.fps = 10.0f;
  mstudioseqdesc_t once = loop;
  once.flags = 0;
  entity_.curstate.animtime = 0.0f;
  entity_.curstate.frame = 128.0f;  // frame 4.5 of 0 .. 9

  // 1e12 as a float is 999999995904; one second at 10 frames per second, wrapped by 9.
  entity_.curstate.framerate = 1e12f;
  const long long advanced = 999999995904LL * 10;
  double expected = static_cast<double>(advanced % 9) + 4.5;
  if (expected >= 9.0) expected -= 9.0;
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &loop, 1.0), static_cast<float>(expected));
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &once, 1.0), 10 - 1.001f);

  for (const float rate : {NAN, INFINITY, -INFINITY}) {
    entity_.curstate.framerate = rate;
    EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &loop, 1.0), 4.5f) << rate;
    EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &once, 1.0), 4.5f) << rate;
  }
  entity_.curstate.framerate = 0.0f;
  for (const float frame : {NAN, INFINITY, -INFINITY}) {
    entity_.curstate.frame = frame;
    EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &loop, 1.0), 0.0f) << frame;
  }

  // The file's rate: the largest float, or an infinity times a zero rate.
  entity_.curstate.frame = 0.0f;
  entity_.curstate.framerate = 1e12f;
  loop.fps = once.fps = FLT_MAX;
  const float wrapped = R_StudioEstimateFrame(&entity_, &loop, 1.0);
  EXPECT_TRUE(wrapped >= 0.0f && wrapped <= 9.0f) << wrapped;
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &once, 1.0), 10 - 1.001f);
  mstudioseqdesc_t single = loop;
  single.numframes = 1;
  EXPECT_EQ(R_StudioEstimateFrame(&entity_, &single, 1.0), FLT_MAX) << "a one-frame loop is not reduced";
  entity_.curstate.framerate = 0.0f;
  loop.fps = INFINITY;
  EXPECT_FLOAT_EQ(R_StudioEstimateFrame(&entity_, &loop, 1.0), 0.0f);

  // Sampling such a frame poses the bones (frame 0 here) instead of reading past the stream.
  entity_.latched.prevframe = NAN;
  entity_.curstate.sequence = 0;
  entity_.curstate.frame = NAN;
  entity_.curstate.framerate = NAN;
  R_StudioSetUpTransform(&entity_);
  R_StudioSetupBones(&entity_);
  ExpectOrigin(1, 0.0f, 0.0f, 0.0f);
}

TEST_F(GlrenderStudioBones, AWrappingControllerTurnsThroughZero) {
  Load("controllers");
  entity_.curstate.controller[0] = 5;
  entity_.latched.prevcontroller[0] = 250;
  entity_.curstate.animtime = 0.95f;
  entity_.latched.prevanimtime = 0.9f;
  Pose(1, 0.0f, 1);  // "blend2" at blend 0 keeps the root at 0 of its own
  EXPECT_NEAR(Yaw(0), -0.703125f, 1e-3f);
  // The mouth opens the child along y, controller byte 1 moves it along z.
  entity_.curstate.controller[0] = entity_.latched.prevcontroller[0] = 0;
  entity_.mouth.mouthopen = 64;
  entity_.curstate.controller[1] = entity_.latched.prevcontroller[1] = 255;
  Pose(1, 0.0f, 1);
  ExpectOrigin(1, 0.0f, 10.0f, 100.0f);
}

TEST_F(GlrenderStudioBones, AFreshSequenceChangeMixesTheOldPose) {
  Load("twobone");
  entity_.latched.prevsequence = 2;  // "turned": 90 degrees
  entity_.latched.prevframe = 0.0f;
  entity_.latched.sequencetime = 0.9f;  // 0.1 s old
  Pose(1, 0.0f, 1);                     // "blend2" at blend 0: 0 degrees
  EXPECT_NEAR(Yaw(0), 45.0f, 1e-2f);
}

TEST_F(GlrenderStudioBones, TheEntityTransformPlacesChildBones) {
  studio::StudioFile file = Load("twobone");
  file.Bone(1).value[0] = 8.0f;
  VectorSet(entity_.origin, 10.0f, 20.0f, 30.0f);
  VectorSet(entity_.angles, 0.0f, 90.0f, 0.0f);
  Pose(0, 0.0f, 6);
  ExpectOrigin(1, 10.0f, 28.0f, 30.0f);
}

TEST_F(GlrenderStudioBones, PlayersTakeTheGaitBelowTheSpine) {
  player_info_t info{};
  info.gaitsequence = 2;  // "run"
  info.gaitframe = 0.0f;
  entity_.player = 1;
  for (bool spine : {true, false}) {
    studio::StudioFile file = Load("player");
    if (!spine) file.Bone(3).name[0] = 'X';
    m_pPlayerInfo = &info;
    Pose(1, 0.0f, 1);  // "aim" at blend 0: root at -45 degrees, spine at -30 about y
    m_pPlayerInfo = nullptr;
    EXPECT_NEAR(Yaw(0), 0.0f, 1e-3f) << "the root takes the gait";
    // The spine's turn about y, relative to the root.
    EXPECT_NEAR(fabsf(g_studio.bonestransform[3][0][2]), spine ? 0.5f : 0.0f, 1e-3f) << spine;
  }
}

TEST_F(GlrenderStudioBones, FollowersTakeTheirParentsBonesByName) {
  Load("player");
  VectorSet(entity_.origin, 5.0f, 6.0f, 7.0f);
  Pose(0, 0.0f, 1);
  R_StudioSaveBones();
  float hand[3][4];
  std::memcpy(hand, g_studio.bonestransform[5], sizeof(hand));

  Load("weapon");
  VectorClear(entity_.origin);
  R_StudioSetUpTransform(&entity_);
  R_StudioMergeBones(&entity_, &model_);
  EXPECT_EQ(std::memcmp(g_studio.bonestransform[0], hand, sizeof(hand)), 0);
  ExpectOrigin(2, 0.0f, 0.0f, 3.0f);  // "Loose" matches nothing: its own pose
}

TEST_F(GlrenderStudioBones, AttachmentsFillOnlyTheEntitysFourPoints) {
  Load("attachments");
  Pose(2, 0.0f, 1);  // the root at 90 degrees: attachment i at (0, i + 1, 0)
  std::memset(entity_.attachment, 0, sizeof(entity_.attachment));
  R_StudioCalcAttachments();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(entity_.attachment[i][1], i + 1.0f, 1e-3f) << i;
}

TEST_F(GlrenderStudioBones, MuzzleFlashesLightOnceAndEventsFireInFileOrder) {
  Load("twobone", [](studio::ModelSpec &spec) {
    spec.sequences[0].events = {{1, 5001, "first"}, {2, 4999, "server"}, {2, 5002, "second"}, {5, 5003, "late"}};
  });
  entity_.curstate.effects = 0x2;
  entity_.curstate.sequence = 0;
  entity_.curstate.frame = 2.5f * 256.0f / 5.0f;
  entity_.curstate.framerate = 0.0f;
  entity_.latched.sequencetime = entity_.curstate.animtime = 0.5f;  // a fresh start: from -0.01
  R_StudioSetUpTransform(&entity_);
  R_StudioClientEvents();
  EXPECT_EQ(entity_.curstate.effects & 0x2, 0);
  EXPECT_EQ(g_elights, 1);
  EXPECT_EQ(g_elight.color.r, 255);
  EXPECT_EQ(g_elight.color.g, 192);
  EXPECT_EQ(g_elight.color.b, 64);
  EXPECT_FLOAT_EQ(g_elight.radius, 24.0f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"5001 first", "5002 second"}));
  R_StudioClientEvents();
  EXPECT_EQ(g_elights, 1);
}

}  // namespace
