// The engine's particles and tracers as the renderer draws them from the stand-in
// engine's effect lists, what it writes back into their records, and the client's own
// view of the effects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "glrender/gl_stats.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/efx/efx_engine.h"
#include "host/pmove/pmove_engine.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_efx_fixture.h"

namespace {

// A death time this far ahead means no test's particle is judged dead by accident.
constexpr float kLongLife = 1.0e6f;

class GlrenderEfxParticles : public glrender_test::EfxTest {
 protected:
  // Builds a gravity particle. The colour is narrowed to short, so tests can pass values outside
  // the palette.
  static particle_t Particle(float x, float y, float z, int color, float die = kLongLife) {
    particle_t p{};
    p.org[0] = x;
    p.org[1] = y;
    p.org[2] = z;
    p.color = static_cast<short>(color);
    p.die = die;
    p.type = pt_grav;
    return p;
  }
};

TEST_F(GlrenderEfxParticles, SizeGrowsWithDistanceFrom20UnitsOn) {
  particle_t far = Particle(100.0f, 0.0f, 64.0f, 0), near = Particle(10.0f, 0.0f, 64.0f, 0);
  // At 100 units ahead a size of 2 is expected to grow to about 2.204. At 10 units, inside 20, it
  // stays 2.
  EXPECT_NEAR(R_ParticleSize(&far, 2.0f), 2.204f, 1e-4f);
  EXPECT_FLOAT_EQ(R_ParticleSize(&near, 2.0f), 2.0f);
}

TEST_F(GlrenderEfxParticles, AlphaFollowsTheRemainingLife) {
  struct Case {
    int type;
    double left;
    int alpha;
  } cases[] = {
      {pt_static, 0.01, 255}, {pt_grav, 0.01, 40}, {pt_grav, 1.0, 255}, {pt_grav, -0.5, 0}, {pt_static, -5, 255}};
  // Static particles keep 255 even after death. Gravity particles read 40 with 0.01 s left, 255
  // with 1 s left and 0 once dead.
  for (const Case &c : cases) {
    particle_t p = Particle(50, 0, 64, 0, static_cast<float>(Now() + c.left));
    p.type = c.type;
    EXPECT_EQ(R_ParticleAlpha(&p), c.alpha) << "type " << c.type << " left " << c.left;
  }
}

TEST_F(GlrenderEfxParticles, ABlobWaitsForItsMarkButStillThinksAndColoursAreClamped) {
  particle_t blob = Particle(50, 0, 64, 10), high = Particle(50, 0, 64, 300), low = Particle(50, 0, 64, -7);
  blob.type = pt_blob;
  blob.vel[0] = 10.0f;
  blob.next = &high;
  high.next = &low;
  r_stats.c_particle_count = 0;
  host::efx::Efx().thinks = 0;
  // With frametime 0.5 and x velocity 10 the blob moves 5 units. All three particles think, but
  // only the two others are counted, and their colours are clamped to 0..255.
  Ref().CL_DrawParticles(0.5, &blob, 2.0f);
  EXPECT_EQ(r_stats.c_particle_count, 2u);
  EXPECT_EQ(host::efx::Efx().thinks, 3);
  EXPECT_FLOAT_EQ(blob.org[0], 55.0f);
  EXPECT_EQ(high.color, 255);
  EXPECT_EQ(low.color, 0);
}

TEST_F(GlrenderEfxParticles, APaletteColourReadsAtItsCentre) {
  tr.palette[200] = {255, 0, 0};
  host::efx::Efx().partsize = 6.0f;
  host::efx::Efx().particles.push_back(Particle(60, 0, 64, 200));
  const host::gl::Picture &picture = SceneFrame();
  const auto px = picture.At(128, 128);
  EXPECT_GT(px[0], 200);
  EXPECT_LT(px[1], 60);
  EXPECT_LT(px[2], 60);
  // tr.palette is shared by every test, so entry 200 is set back to 200, 200, 200.
  tr.palette[200] = {200, 200, 200};
}

TEST_F(GlrenderEfxParticles, TracerColoursOutsideTheTableBecomeTheVariablesColour) {
  // 12, -1 and the most negative short must all be replaced by colour 4.
  for (short color : {short(12), short(-1), short(-32768)}) {
    particle_t t = Particle(60, 0, 64, color);
    t.vel[1] = 100.0f;
    t.ramp = 1.0f;
    Ref().CL_DrawTracers(0.0, &t);
    EXPECT_EQ(t.color, 4) << color;
  }
}

TEST_F(GlrenderEfxParticles, ChangedTracerVariablesSetColourFourAndAreCleared) {
  host::Engine().cvars.Set("tracerred", "1");
  host::Engine().cvars.Set("tracergreen", "0.5");
  host::Engine().cvars.Set("tracerblue", "0.25");
  host::Engine().cvars.Set("traceralpha", "0.5");
  // A null list still reads the changed tracer variables. The expected values equal channel ×
  // alpha × 255, truncated; for example 0.5 × 0.5 × 255 = 63.75 gives 63.
  Ref().CL_DrawTracers(0.0, nullptr);
  EXPECT_EQ(gTracerColors[4].r, 127);
  EXPECT_EQ(gTracerColors[4].g, 63);
  EXPECT_EQ(gTracerColors[4].b, 31);
  // All four variables must have FCVAR_CHANGED cleared, so the colour is rebuilt only after a
  // later change.
  for (const cvar_t *var : {tracerred, tracergreen, tracerblue, traceralpha}) EXPECT_EQ(var->flags & FCVAR_CHANGED, 0);
}

TEST_F(GlrenderEfxParticles, AGravityTracerFallsAndSlows) {
  host::PlayerMove().movevars.gravity = 800.0f;
  particle_t t = Particle(60, 0, 64, 1, static_cast<float>(Now() + 0.05));
  t.vel[0] = 100.0f;
  t.vel[1] = 50.0f;
  t.vel[2] = 10.0f;
  t.ramp = 1.0f;
  // Over 0.1 s at gravity 800, z velocity drops by 80 and x and y are scaled to 0.91 of their
  // value. The position moves by the velocity it had before the change, 60 + 100 × 0.1 = 70.
  Ref().CL_DrawTracers(0.1, &t);
  EXPECT_NEAR(t.vel[2], 10.0f - 80.0f, 1e-4f);
  EXPECT_NEAR(t.vel[0], 91.0f, 1e-4f);
  EXPECT_NEAR(t.vel[1], 45.5f, 1e-4f);
  EXPECT_FLOAT_EQ(t.org[0], 70.0f);
  EXPECT_EQ(t.unused, 25);  // (int)(0.05 * 510)

  // A life that has passed stores 0, never a negative alpha.
  t.die = static_cast<float>(Now() - 1.0);
  Ref().CL_DrawTracers(0.1, &t);
  EXPECT_EQ(t.unused, 0);
}

TEST_F(GlrenderEfxParticles, WithoutADotSpriteNoTracerMoves) {
  // Without the dot sprite, or with a texture of 0, the tracer is not moved at all.
  glrender_test::g_sprites.dot_present = false;
  particle_t t = Particle(60, 0, 64, 1);
  t.vel[0] = 100.0f;
  Ref().CL_DrawTracers(0.1, &t);
  EXPECT_FLOAT_EQ(t.org[0], 60.0f);
  glrender_test::g_sprites.dot_present = true;
  glrender_test::g_sprites.frame.gl_texturenum = 0;
  Ref().CL_DrawTracers(0.1, &t);
  EXPECT_FLOAT_EQ(t.org[0], 60.0f);
}

TEST_F(GlrenderEfxParticles, AStreakAlongOneAxisCullsWithABoxTwiceItsSizeThick) {
  const vec3_t start = {60, 0, 64}, end = {70, 0, 64};
  vec3_t mins, maxs;
  // The streak runs 10 units along x, and with the width passed here the box is expected to be 3
  // units thick in y and z.
  R_SegmentBox(start, end, 2.0f * gTracerSize[0], mins, maxs);
  EXPECT_FLOAT_EQ(maxs[0] - mins[0], 10.0f);
  EXPECT_FLOAT_EQ(maxs[1] - mins[1], 3.0f);
  EXPECT_FLOAT_EQ(maxs[2] - mins[2], 3.0f);

  // Behind the viewer the streak is culled and not drawn, yet it moves.
  particle_t t = Particle(-60, 0, 64, 0);
  t.type = 0;
  t.vel[0] = 100.0f;
  t.ramp = 1.0f;
  // Behind the viewer the streak is culled, yet it moves from -60 to -50.
  Ref().CL_DrawTracers(0.1, &t);
  EXPECT_FLOAT_EQ(t.org[0], -50.0f);
}

TEST_F(GlrenderEfxParticles, ATracersAlphaIsItsLowByteAndANegativeOneIsDark) {
  // A red streak upwards to the right of the middle, over the dark half of the east wall.
  auto brightness = [&](short unused, int type) {
    host::efx::Clear();
    particle_t t = Particle(60, -30, 50, 1);
    t.type = type;
    t.vel[2] = 200.0f;
    t.ramp = 1.0f;
    t.unused = unused;
    host::efx::Efx().tracers.push_back(t);
    // Renders the frame with only this tracer and returns the red channel at (192, 140).
    return static_cast<int>(SceneFrame().At(192, 140)[0]);
  };
  const int wall = brightness(0, 0);
  EXPECT_GT(brightness(255, 0), wall + 150);
  EXPECT_GT(brightness(255, 42), wall + 150) << "a type past the size table draws at size 1";
  EXPECT_EQ(brightness(-1, 0), wall) << "-1 would be 255 in its low byte";
}

TEST_F(GlrenderEfxParticles, TheClientsViewDrawsTheEffectsAndLeavesTheViewAsItWas) {
  // A heap copy of the whole RI lets the call's effect on it be compared byte for byte.
  const auto saved = std::make_unique<ref_instance_t>(RI);
  ref_viewpass_t view = RI.rvp;
  view.vieworigin[0] = -100.0f;
  view.viewangles[1] = 90.0f;
  host::Engine().calls.Clear();
  render_api_t api{};
  Ref().R_FillRenderAPI(&api);
  ASSERT_NE(api.GL_DrawParticles, nullptr);
  // The view passed in is moved to x -100 and turned 90 degrees. After the call RI must be
  // unchanged, tr.frametime must hold 0.25, and the call log must show CL_DrawEFX 1.
  api.GL_DrawParticles(&view, true, 0.25f);
  EXPECT_EQ(std::memcmp(saved.get(), &RI, sizeof(RI)), 0);
  EXPECT_DOUBLE_EQ(tr.frametime, 0.25);
  bool drew = false;
  for (const std::string &call : host::Engine().calls.Calls()) drew = drew || call == "CL_DrawEFX 1";
  EXPECT_TRUE(drew);
}

}  // namespace
