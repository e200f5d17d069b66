// Sampling the compressed animation: runs, frames, controllers, blends and cross-fades,
// read from the pose the renderer built and from the engine's bone array.
#include <cfloat>
#include <cmath>

#include "studio_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

class Animation : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    twobone = PutModel("twobone", "models/twobone.mdl");
  }
  // Entity 5 at the origin playing `sequence`, drawn `seconds` after its animtime at 10 fps.
  cl_entity_t &Play(int sequence, double seconds) {
    cl_entity_t &e = Entity(5, twobone);
    e.curstate.sequence = sequence;
    At(1.0 + seconds);
    // With prevanimtime equal to animtime there is no new state, so the interpolant is 1 and only
    // the current state shapes the pose.
    e.curstate.animtime = 1.0f;
    e.latched.prevanimtime = 1.0f;
    return e;
  }
  int twobone = 0;
};

// Frame is seconds times 10. The root turns about z: 45 degrees at frame 0.5, 90 held from frame 1
// to 4, and 135 at 4.5. Between stored values it interpolates, and across a run it holds.
TEST_F(Animation, RootRotationRunsHoldAndInterpolateAsStored) {
  struct Case {
    double frame;
    float z, w;
  } cases[] = {{0.5, 0.38268f, 0.92388f},
               {1.0, 0.70711f, 0.70711f},
               {2.5, 0.70711f, 0.70711f},
               {4.0, 0.70711f, 0.70711f},
               {4.5, 0.92388f, 0.38268f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame);
    Play(0, c.frame / 10.0);
    ASSERT_EQ(Draw(5), 1);
    EXPECT_QUAT(g_q[0], 0, 0, c.z, c.w);
  }
}

// Frame 1.5 puts the child at x 15. At 2.5 it keeps its last stored value, 20. Column 3 of a bone
// matrix is its translation.
TEST_F(Animation, ChildPositionInterpolatesWithinARunAndHoldsItsLastValue) {
  Play(0, 0.15);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(g_pos[1][0], 15.0f, 1e-4);
  // The child hangs from the root, turned by 90 degrees about z: x becomes y.
  EXPECT_NEAR(Bone(1)[0][3], 0.0f, 1e-4);
  EXPECT_NEAR(Bone(1)[1][3], 15.0f, 1e-4);
  EXPECT_NEAR(Bone(1)[2][3], 0.0f, 1e-4);

  Play(0, 0.25);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(g_pos[1][0], 20.0f, 1e-4);
}

// The frame is (clTime - animtime) * fps * framerate: (2.15 - 2.0) * 10 = 1.5. A sequence that
// does not loop stops just short of its last frame, 5.
TEST_F(Animation, FrameEstimate) {
  cl_entity_t e{};
  e.curstate.framerate = 1;
  e.curstate.animtime = 2.0f;
  e.latched.prevanimtime = 1.0f;
  g_StudioRenderer.m_pCurrentEntity = &e;
  g_StudioRenderer.m_fDoInterp = 1;
  mstudioseqdesc_t seq{};
  seq.fps = 10;
  seq.numframes = 6;

  g_StudioRenderer.m_clTime = 2.15;
  EXPECT_NEAR(g_StudioRenderer.StudioEstimateFrame(&seq), 1.5f, 1e-4);
  g_StudioRenderer.m_clTime = 9.0;
  EXPECT_NEAR(g_StudioRenderer.StudioEstimateFrame(&seq), 4.999f, 1e-4) << "a sequence that does not loop stops";
  seq.flags = STUDIOSEQ_LOOPING;
  g_StudioRenderer.m_clTime = 2.65;
  EXPECT_NEAR(g_StudioRenderer.StudioEstimateFrame(&seq), 1.5f, 1e-3) << "6.5 frames wrap over 5";
}

// Rates no animation runs at, from the server (the entity's) or the file (the sequence's): a
// finite one still wraps a loop into its frames, one that is not finite holds the frame.
TEST_F(Animation, FrameEstimateOfRatesOutsideAnyRange) {
  cl_entity_t e{};
  e.curstate.animtime = 0.0f;
  e.curstate.frame = 128.0f;  // frame 2.5 of 0 .. 5 when still
  g_StudioRenderer.m_pCurrentEntity = &e;
  g_StudioRenderer.m_fDoInterp = 1;
  g_StudioRenderer.m_clTime = 1.0;
  mstudioseqdesc_t seq{};
  seq.fps = 10;
  seq.numframes = 6;
  seq.flags = STUDIOSEQ_LOOPING;
  // 1e12 as a float is 999999995904: ten times that, plus 2.5, wrapped by 5.
  e.curstate.framerate = 1e12f;
  // The exact product, computed as an integer, gives the expected wrap over 5.
  EXPECT_FLOAT_EQ(g_StudioRenderer.StudioEstimateFrame(&seq), 2.5f + static_cast<float>(9999999959040LL % 5));
  // NaN and infinite rates leave the frame at 2.5.
  for (const float rate : {NAN, INFINITY, -INFINITY}) {
    e.curstate.framerate = rate;
    EXPECT_FLOAT_EQ(g_StudioRenderer.StudioEstimateFrame(&seq), 2.5f) << rate;
  }
  e.curstate.framerate = 1e12f;
  seq.fps = FLT_MAX;
  const float wrapped = g_StudioRenderer.StudioEstimateFrame(&seq);
  EXPECT_TRUE(wrapped >= 0.0f && wrapped <= 5.0f) << wrapped;
  seq.numframes = 1;
  EXPECT_EQ(g_StudioRenderer.StudioEstimateFrame(&seq), FLT_MAX) << "a one-frame loop is not reduced";
}

// The interpolant is (clTime - animtime) / (animtime - prevanimtime). States 0.005 s apart count
// as no new state and give 1. (1.15 - 1.1) / 0.1 = 0.5. Later times stop at 2, and with
// interpolation off the result is 1.
TEST_F(Animation, InterpolantRunsFromTheLastStateAndStopsAtTwo) {
  cl_entity_t e{};
  g_StudioRenderer.m_pCurrentEntity = &e;
  g_StudioRenderer.m_fDoInterp = 1;
  e.latched.prevanimtime = 1.0f;
  e.curstate.animtime = 1.005f;
  g_StudioRenderer.m_clTime = 1.05;
  EXPECT_EQ(g_StudioRenderer.StudioEstimateInterpolant(), 1.0f) << "no new state since the last";
  e.curstate.animtime = 1.1f;
  g_StudioRenderer.m_clTime = 1.15;
  EXPECT_NEAR(g_StudioRenderer.StudioEstimateInterpolant(), 0.5f, 1e-4);
  g_StudioRenderer.m_clTime = 5.0;
  EXPECT_EQ(g_StudioRenderer.StudioEstimateInterpolant(), 2.0f);
  g_StudioRenderer.m_fDoInterp = 0;
  EXPECT_EQ(g_StudioRenderer.StudioEstimateInterpolant(), 1.0f);
}

TEST_F(Animation, ControllersAndTheMouth) {
  const int model = PutModel("controllers", "models/controllers.mdl");
  cl_entity_t &e = Entity(6, model);
  ASSERT_EQ(Draw(6), 1) << "the model is loaded and checked";
  float adj[8] = {};
  const byte now[4] = {5, 0, 0, 0}, before[4] = {250, 0, 0, 0};
  g_StudioRenderer.m_pCurrentEntity = &e;
  // Halfway from 250 to 5, controller 0 takes the short way across the byte wrap and gives a small
  // negative angle.
  g_StudioRenderer.StudioCalcBoneAdj(0.5f, adj, now, before, 0);
  EXPECT_NEAR(adj[0], -0.703125f * kPi / 180.0f, 1e-6) << "wraps through 0, not back through 128";

  struct Mouth {
    byte open;
    float y;
  } mouths[] = {{0, 0}, {32, 5}, {64, 10}, {255, 10}};
  // Mouth openings from 0 to 64 scale controller 1 from 0 to 10, and above 64 it holds at 10.
  for (const Mouth &m : mouths) {
    g_StudioRenderer.StudioCalcBoneAdj(1.0f, adj, now, now, m.open);
    EXPECT_NEAR(adj[1], m.y, 1e-5) << int{m.open};
  }
  const byte plain[4] = {0, 255, 0, 0};
  // Controller 1 at 255 gives 100.
  g_StudioRenderer.StudioCalcBoneAdj(1.0f, adj, plain, plain, 0);
  EXPECT_NEAR(adj[2], 100.0f, 1e-4);
}

// Blend byte 255 with an interpolant of 1 shows blend one alone, a 90 degree turn; prevblending
// has no effect.
TEST_F(Animation, TwoBlendsAtByte255WithoutInterpolationShowBlendOne) {
  cl_entity_t &e = Play(1, 0.05);
  e.curstate.blending[0] = 255;
  e.latched.prevblending[0] = 0;
  e.curstate.animtime = e.latched.prevanimtime;  // no new state: the interpolant is 1
  ASSERT_EQ(Draw(5), 1);
  EXPECT_QUAT(g_q[0], 0, 0, 0.70711f, 0.70711f);
}

TEST_F(Animation, FourBlendsMixBothBytes) {
  // Both blend bytes count: the first at 0 and the second at 255 pick the pose the expected value
  // names.
  cl_entity_t &e = Play(4, 0.05);
  e.curstate.blending[0] = 0;
  e.curstate.blending[1] = 255;
  ASSERT_EQ(Draw(5), 1);
  EXPECT_QUAT(g_q[0], 0, 0, 0.70711f, 0.70711f);  // blend 2: 90 degrees
}

// sequencetime marks the change. 0.1 s into the 0.2 s fade gives half of the old 90 degrees; at
// 0.2 s and after, only the new sequence shows.
TEST_F(Animation, SequenceChangeFadesOverAFifthOfASecond) {
  struct Case {
    double since;
    float degrees;
  } cases[] = {{0.1, 45.0f}, {0.2, 0.0f}, {0.3, 0.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.since);
    cl_entity_t &e = Play(1, 0.05);  // blend 0 of "blend2": no turn
    e.latched.prevsequence = 2;      // "turned": 90 degrees
    e.latched.sequencetime = static_cast<float>(1.05 - c.since);
    e.latched.prevframe = 0;
    ASSERT_EQ(Draw(5), 1);
    const float half = c.degrees * kPi / 360.0f;
    EXPECT_QUAT(g_q[0], 0, 0, std::sin(half), std::cos(half));
  }
}

// At 0.15 s and 10 fps the frame is 1.5. With no cross-fade, prevframe takes that frame after the
// draw.
TEST_F(Animation, WithoutACrossFadeThePreviousFrameFollows) {
  cl_entity_t &e = Play(0, 0.15);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(e.latched.prevframe, 1.5f, 1e-4);
}

// Sequence 5 is stored in a separate file. developer 1 logs each load, and one "loading" line over
// two draws shows the second draw used the cache. The cache array hangs off the model's submodels
// field; entry 1 is filled and entry 15 is empty.
TEST_F(Animation, GroupOneSequenceLoadsItsFileOnceIntoACacheOfSixteen) {
  Cvar("developer", "1");
  const int model = PutModel("grouped", "models/grouped.mdl");
  cl_entity_t &e = Entity(7, model);
  e.curstate.sequence = 5;
  At(1.15);
  e.curstate.animtime = e.latched.prevanimtime = 1.0f;
  ASSERT_EQ(Draw(7), 1);
  ASSERT_EQ(Draw(7), 1);
  EXPECT_NEAR(g_pos[1][0], 15.0f, 1e-4) << "the same animation as sequence 0";
  int loading = 0;
  for (const std::string &line : host::Engine().console.Lines())
    loading += line.find("loading models/grouped01.mdl") != std::string::npos;
  EXPECT_EQ(loading, 1);
  // The cache hangs on the model; entry 15 is the last of 16 whole cache entries.
  auto *cache = reinterpret_cast<cache_user_t *>(host::Engine().models.Get(model)->submodels);
  ASSERT_NE(cache, nullptr);
  EXPECT_NE(cache[1].data, nullptr);
  EXPECT_EQ(cache[15].data, nullptr);
}

}  // namespace
