// Sprite models: the glow's blend and size by distance and its occlusion trace, the
// cross-fade of single frames, group frames by time (with the intervals that would
// divide by zero) and angled sets by view direction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_sprite.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "tests/glrender/world_efx_fixture.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;

pmtrace_t g_trace;
pmtrace_t *FixedTrace(float *, float *, int) { return &g_trace; }

// A sprite of `count` frame descriptions, each of the given kind and pointee.
struct TestSprite {
  explicit TestSprite(int count) : storage(sizeof(msprite_t) + count * sizeof(mspriteframedesc_t)) {
    header()->numframes = count;
    header()->texFormat = SPR_ADDITIVE;
    model.type = mod_sprite;
    std::strcpy(model.name, "sprites/test.spr");
    model.cache.data = header();
    entity.model = &model;
  }
  msprite_t *header() { return reinterpret_cast<msprite_t *>(storage.data()); }
  std::vector<unsigned char> storage;
  model_t model{};
  cl_entity_t entity{};
};

class GlrenderSpriteModel : public GLRendererTest {
 protected:
  void SetUp() override {
    GLRendererTest::SetUp();
    savedTrace_ = gEngfuncs.EV_VisTraceLine;
    gEngfuncs.EV_VisTraceLine = FixedTrace;
    g_trace = pmtrace_t{};
    g_trace.fraction = 1.0f;
    VectorClear(RI.rvp.vieworigin);
  }
  void TearDown() override {
    gEngfuncs.EV_VisTraceLine = savedTrace_;
    GLRendererTest::TearDown();
  }
  static void At(double time) { gp_cl->time = time; }
  pmtrace_t *(*savedTrace_)(float *, float *, int) = nullptr;
};

TEST_F(GlrenderSpriteModel, GlowBlendAndScaleByDistanceAndOcclusion) {
  struct Case {
    float distance, fraction;
    int renderfx;
    float blend, scale;
  } cases[] = {
      {200.0f, 1.0f, kRenderFxNone, 0.475f, 1.0f},         {1000.0f, 1.0f, kRenderFxNone, 0.05f, 5.0f},
      {1000.0f, 0.99f, kRenderFxNone, 0.0f, 1.0f},         {500.0f, 0.99f, kRenderFxNone, 0.076f, 2.5f},
      {1000.0f, 1.0f, kRenderFxNoDissipation, 1.0f, 1.0f}, {1000.0f, 0.99f, kRenderFxNoDissipation, 0.0f, 1.0f},
  };
  for (const Case &c : cases) {
    g_trace.fraction = c.fraction;
    vec3_t origin = {c.distance, 0.0f, 0.0f};
    float scale = 1.0f;
    EXPECT_NEAR(R_SpriteGlowBlend(origin, kRenderGlow, c.renderfx, &scale), c.blend, 1e-4f) << c.distance;
    EXPECT_NEAR(scale, c.scale, 1e-4f) << c.distance;
  }
}

TEST_F(GlrenderSpriteModel, ASingleFrameChangeFadesOverAnEleventhOfASecond) {
  TestSprite sprite(2);
  mspriteframe_t frames[2]{};
  for (int i = 0; i < 2; ++i) sprite.header()->frames[i] = {SPR_SINGLE, &frames[i]};
  mspriteframe_t *old = nullptr, *cur = nullptr;
  At(10.0);
  R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur);
  sprite.entity.curstate.frame = 1;
  At(10.5);
  EXPECT_EQ(R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur), 0.0f);
  EXPECT_EQ(old, &frames[0]);
  EXPECT_EQ(cur, &frames[1]);
  At(10.55);
  EXPECT_NEAR(R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur), 0.55f, 1e-3f);
  At(10.5 + 1.0 / 11.0 + 1e-3);
  EXPECT_GE(R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur), 1.0f);

  sprite.entity.curstate.effects = 0x20;  // no fade: the current frame alone
  sprite.entity.curstate.frame = 0;
  EXPECT_EQ(R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur), 1.0f);
  EXPECT_EQ(old, &frames[0]);
  EXPECT_EQ(cur, &frames[0]);

  host::Engine().cvars.Set("developer", "1");
  sprite.entity.curstate.frame = 5;  // beyond the sprite: its last frame, with a warning
  R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur);
  EXPECT_EQ(cur, &frames[1]);
  EXPECT_TRUE(glrender_test::ConsoleHas("R_GetSpriteFrameInterpolant: no such frame 5 (sprites/test.spr)"));
  host::Engine().cvars.Set("developer", "0");
}

TEST_F(GlrenderSpriteModel, GroupFramesByTimeNeverDivideByZero) {
  mspriteframe_t frames[3]{};
  struct Case {
    int count;
    float intervals[3];
    double time;
    int oldIndex, curIndex;
    float lerp;
  } cases[] = {
      {3, {0.1f, 0.2f, 0.3f}, 0.15, 0, 1, 0.5f},  // half-way from frame 0 to frame 1
      {3, {0.1f, 0.2f, 0.3f}, 0.35, 2, 0, 0.5f},  // wraps at the last interval
      {1, {0.0f, 0.0f, 0.0f}, 5.0, 0, 0, 1.0f},   // one frame: intervals[1] is never read
      {3, {0.1f, 0.2f, 0.0f}, 0.15, 0, 0, 1.0f},  // a last interval of 0: frame 0
      {3, {0.1f, 0.1f, 0.3f}, 0.15, 2, 2, 1.0f},  // a step of 0: frame i alone
      // Cycles of 3e-30 s (the file's): 1e10 s is far more of them than an int counts. The
      // time within the cycle is still exact, 2.358e-30: from frame 1 to frame 2 by 0.358.
      {3, {1e-30f, 2e-30f, 3e-30f}, 1e10, 1, 2, 0.358f},
  };
  for (const Case &c : cases) {
    std::vector<unsigned char> group(sizeof(mspritegroup_t) + 3 * sizeof(mspriteframe_t *));
    auto *g = reinterpret_cast<mspritegroup_t *>(group.data());
    g->numframes = c.count;
    float intervals[3];
    std::memcpy(intervals, c.intervals, sizeof(intervals));
    g->intervals = intervals;
    for (int i = 0; i < 3; ++i) g->frames[i] = &frames[i];
    TestSprite sprite(1);
    sprite.header()->frames[0] = {SPR_GROUP, g};
    At(c.time);
    mspriteframe_t *old = nullptr, *cur = nullptr;
    const float lerp = R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur);
    EXPECT_NEAR(lerp, c.lerp, 1e-3f) << c.time;
    EXPECT_EQ(old, &frames[c.oldIndex]) << c.time;
    EXPECT_EQ(cur, &frames[c.curIndex]) << c.time;
  }
}

// Seen from the front (view yaw = entity yaw + 180) an angled set shows index 1. A yaw the
// server sends as NaN, an infinity or beyond float's whole numbers still picks an index.
TEST_F(GlrenderSpriteModel, AnAngledSetPicksItsIndexByViewDirection) {
  mspriteframe_t frames[8]{};
  std::vector<unsigned char> set(sizeof(mspritegroup_t) + 8 * sizeof(mspriteframe_t *));
  auto *g = reinterpret_cast<mspritegroup_t *>(set.data());
  g->numframes = 8;
  for (int i = 0; i < 8; ++i) g->frames[i] = &frames[i];
  struct Case {
    float entityYaw, viewYaw;
    int index;
  } cases[] = {
      {30.0f, 210.0f, 1},   {30.0f - 360.0f * 1024.0f, 210.0f, 1},  // a = 8197: whole turns away
      {NAN, 0.0f, 4},       {INFINITY, 0.0f, 4},
      {-INFINITY, 0.0f, 4}, {1e30f, 0.0f, 4},  // a is a multiple of 8
      {0.0f, NAN, 4},
  };
  for (const Case &c : cases) {
    TestSprite sprite(1);
    sprite.header()->frames[0] = {SPR_ANGLED, g};
    sprite.entity.angles[1] = c.entityYaw;
    RI.rvp.viewangles[1] = c.viewYaw;
    At(1.0);
    mspriteframe_t *old = nullptr, *cur = nullptr;
    R_GetSpriteFrameInterpolant(&sprite.entity, &old, &cur);
    EXPECT_EQ(cur, &frames[c.index]) << c.entityYaw << " seen from " << c.viewYaw;
    EXPECT_EQ(old, &frames[c.index]) << c.entityYaw << " seen from " << c.viewYaw;
  }
  RI.rvp.viewangles[1] = 0.0f;
}

// Glow sprites drawn in the room, seen from (0, 0, 64) along +x.
class GlrenderSpriteScene : public glrender_test::EfxTest {
 protected:
  void SetUp() override {
    EfxTest::SetUp();
    sprite_.header()->type = SPR_FWD_PARALLEL;
    sprite_.header()->frames[0] = {SPR_SINGLE, &frame_};
    frame_.gl_texturenum = tr.whiteTexture;
    frame_.up = frame_.right = 8.0f;
    frame_.down = frame_.left = -8.0f;
    VectorSet(sprite_.model.mins, -8.0f, -8.0f, -8.0f);
    VectorSet(sprite_.model.maxs, 8.0f, 8.0f, 8.0f);
    saved_ = gEngfuncs.R_GetSpriteFrame;
    gEngfuncs.R_GetSpriteFrame = [](const model_t *, int, float) { return g_frame; };
    g_frame = &frame_;
  }
  void TearDown() override {
    gEngfuncs.R_GetSpriteFrame = saved_;
    host::world::Scene().entities.erase(7);
    EfxTest::TearDown();
  }
  // A red glow sprite at x units ahead of the eye.
  void PlaceGlow(float x) {
    cl_entity_t &e = host::Entities().Make(7);
    e.index = 7;
    e.model = &sprite_.model;
    VectorSet(e.origin, x, 0.0f, 64.0f);
    e.curstate.rendermode = kRenderGlow;
    e.curstate.renderamt = 255;
    e.curstate.rendercolor[0] = 255;
    host::world::Scene().entities.insert(7);
  }
  static mspriteframe_t *g_frame;
  TestSprite sprite_{1};
  mspriteframe_t frame_{};
  decltype(ref_api_t::R_GetSpriteFrame) saved_ = nullptr;
};
mspriteframe_t *GlrenderSpriteScene::g_frame = nullptr;

TEST_F(GlrenderSpriteScene, AGlowAheadIsDrawnInItsColourAndOneBehindIsNot) {
  const auto wall = SceneFrame().At(128, 128);
  PlaceGlow(60.0f);
  const auto ahead = SceneFrame().At(128, 128);
  // The glow adds its red to the wall behind it and nothing else.
  EXPECT_GT(ahead[0], std::min(wall[0] + 50, 250));
  EXPECT_NEAR(ahead[1], wall[1], 3);
  EXPECT_NEAR(ahead[2], wall[2], 3);
  r_stats.c_sprite_models_drawn = 0;
  PlaceGlow(-60.0f);
  SceneFrame();
  EXPECT_EQ(r_stats.c_sprite_models_drawn, 0u);
}

}  // namespace
