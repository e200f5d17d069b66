// The overview walk within the engine's rectangle, the wireframe overlay, and the view's
// visibility bytes handed to the engine.
#include <gtest/gtest.h>

#include <array>

#include "glrender/gl_stats.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Fixture whose TearDown puts back the client draw hooks, custom rendering, gl_wireframe and the
// connection state before the base fixture's own teardown runs.
class GlrenderWorldOverview : public WorldTest {
 protected:
  void TearDown() override {
    gEngfuncs.drawFuncs = nullptr;
    tr.fCustomRendering = false;
    host::Engine().cvars.Set("gl_wireframe", "0");
    host::gl::SetConnectionState(ca_disconnected);
    WorldTest::TearDown();
  }
  // Passes a rectangle with z at 0 to Mod_SetOrthoBounds, which stores the centre and half size
  // that the overview code and the tests read.
  void SetOrtho(float x0, float y0, float x1, float y1) {
    const float mins[3] = {x0, y0, 0.0f}, maxs[3] = {x1, y1, 0.0f};
    Mod_SetOrthoBounds(mins, maxs);
  }
};

// Each axis gets the midpoint and half the extent: x -1024..1024 gives centre 0 and half 1024, and
// y -512..512 gives centre 0 and half 512.
TEST_F(GlrenderWorldOverview, OrthoBoundsGiveCentreAndHalfSize) {
  SetOrtho(-1024.0f, -512.0f, 1024.0f, 512.0f);
  EXPECT_EQ(world_orthocenter[0], 0.0f);
  EXPECT_EQ(world_orthocenter[1], 0.0f);
  EXPECT_EQ(world_orthohalf[0], 1024.0f);
  EXPECT_EQ(world_orthohalf[1], 512.0f);
}

// Each "world parm" line sets one field of the engine state the renderer reads. Fields not named
// keep their earlier values, which is what the xRight check relies on.
TEST_F(GlrenderWorldOverview, TheEngineStateComesFromWorldParm) {
  RunLines({"world file standard.world", "world build", "world parm connstate 4", "world parm dev_overview 1",
            "world parm overview.origin 10 20 30", "world parm overview.xLeft -100", "world parm overview.zFar 900",
            "world parm overview.rotated 1", "world parm world.flags 16", "world parm world.litwater_minlight 40"});
  // The parm takes the state's number: connstate 4 comes back as ca_active.
  EXPECT_EQ(gEngfuncs.EngineGetParm(PARM_CONNSTATE, 0), ca_active);
  EXPECT_EQ(gEngfuncs.EngineGetParm(PARM_DEV_OVERVIEW, 0), 1);
  const ref_overview_t *o = gEngfuncs.GetOverviewParms();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->origin[2], 30.0f);
  EXPECT_EQ(o->xLeft, -100.0f);
  EXPECT_EQ(o->xRight, 4096.0f) << "the other fields keep their values";
  EXPECT_EQ(o->zFar, 900.0f);
  EXPECT_TRUE(o->rotated);
  // EngineGetParm hands the world's address back as an integer, which is cast back to a pointer
  // here.
  const world_static_t *world =
      reinterpret_cast<const world_static_t *>(gEngfuncs.EngineGetParm(PARM_GET_WORLD_PTR, 0));
  ASSERT_NE(world, nullptr);
  // Only bit 0x10 is checked, so other flag bits the world carries don't affect the result.
  EXPECT_EQ(world->flags & 0x10, 0x10);
  EXPECT_EQ(world->litwater_minlight, 40);
}

// Each case is a lone leaf passed to the top-view walk as its root. It is walked only if its x and
// y spans overlap the rectangle -1024..1024 by -512..512. 1000..1100 crosses x = 1024 and counts,
// 1500..1600 lies wholly outside and doesn't, and -3000..3000 on both axes covers the rectangle
// and counts.
TEST_F(GlrenderWorldOverview, TheWalkKeepsToTheRectangle) {
  SetOrtho(-1024.0f, -512.0f, 1024.0f, 512.0f);
  struct Case {
    float x0, x1, y0, y1;
    bool walked;
  };
  const Case cases[] = {
      {1500, 1600, 0, 10, false}, {1000, 1100, 0, 10, true}, {-1600, -1500, 0, 10, false},
      {0, 10, 600, 700, false},   {0, 10, 500, 700, true},   {-3000, 3000, -3000, 3000, true},
  };
  for (const Case &c : cases) {
    mleaf_t leaf{};
    leaf.contents = CONTENTS_EMPTY;
    // Marked in the current vis frame, so the rectangle is the only thing the cases vary.
    leaf.visframe = tr.visframecount;
    // minmaxs holds the mins at 0..2 and the maxs at 3..5; only x and y are set here, and z stays
    // 0.
    leaf.minmaxs[0] = c.x0;
    leaf.minmaxs[3] = c.x1;
    leaf.minmaxs[1] = c.y0;
    leaf.minmaxs[4] = c.y1;
    const int before = r_stats.c_world_leafs;
    R_DrawWorldTopView(reinterpret_cast<mnode_t *>(&leaf), 0);
    EXPECT_EQ(r_stats.c_world_leafs - before, c.walked ? 1 : 0) << "x " << c.x0 << ".." << c.x1 << " y " << c.y0;
  }
}

// Walks the whole standard world from its root under a rectangle of ±4096, then counts the
// surfaces filed on the texture chains. Some must be filed, none of them sky, and the sky chain
// must stay empty.
TEST_F(GlrenderWorldOverview, TheOverviewFilesNoSky) {
  BuildStandardWorld();
  SceneFrame();
  SetOrtho(-4096.0f, -4096.0f, 4096.0f, 4096.0f);
  model_t *world = tr.worldmodel;
  ASSERT_NE(world, nullptr);
  ++tr.framecount;  // a fresh frame: no surface marked yet
  // Both kinds of chain are emptied first, so every surface counted below was filed by this walk.
  skychain = nullptr;
  for (int i = 0; i < world->numtextures; ++i) world->textures[i]->texturechain = nullptr;
  R_DrawWorldTopView(world->nodes, 0);

  int filed = 0, sky = 0;
  for (int i = 0; i < world->numtextures; ++i) {
    for (msurface_t *s = world->textures[i]->texturechain; s != nullptr; s = s->texturechain) {
      ++filed;
      if ((s->flags & SURF_DRAWSKY) != 0) ++sky;
    }
    // Emptied again after counting, so the surfaces filed here are not left on the chains for a
    // later frame.
    world->textures[i]->texturechain = nullptr;
  }
  EXPECT_GT(filed, 0);
  EXPECT_EQ(sky, 0);
  EXPECT_EQ(skychain, nullptr);
}

// The vis bytes the client hook returns, and the last bounds the ortho hook was given.
byte g_hook_vis[4];
float g_hook_bounds[2][3];
byte *HookVis() { return g_hook_vis; }
void HookOrtho(const float *mins, const float *maxs) {
  for (int i = 0; i < 3; ++i) g_hook_bounds[0][i] = mins[i], g_hook_bounds[1][i] = maxs[i];
}

// Mod_GetCurrentVis returns the client hook's bytes only while custom rendering is on and the hook
// is set; otherwise it returns RI.visbytes. Mod_SetOrthoBounds calls the client's ortho hook and
// still keeps its own centre and half size.
TEST_F(GlrenderWorldOverview, CurrentVisIsTheViewsUnlessTheClientRenders) {
  render_interface_t hooks{};
  gEngfuncs.drawFuncs = &hooks;
  tr.fCustomRendering = true;
  EXPECT_EQ(Mod_GetCurrentVis(), RI.visbytes);  // no hook

  hooks.Mod_GetCurrentVis = HookVis;
  EXPECT_EQ(Mod_GetCurrentVis(), g_hook_vis);
  // The hook is still set, but with custom rendering off it is ignored.
  tr.fCustomRendering = false;
  EXPECT_EQ(Mod_GetCurrentVis(), RI.visbytes);

  hooks.GL_OrthoBounds = HookOrtho;
  SetOrtho(-8.0f, -4.0f, 8.0f, 4.0f);
  EXPECT_EQ(g_hook_bounds[0][0], -8.0f);
  EXPECT_EQ(g_hook_bounds[1][1], 4.0f);
  EXPECT_EQ(world_orthohalf[0], 8.0f);
}

// Each mode draws the same view with wireframe off, then on. Outlines must be white, cover less
// than a tenth of the picture, and leave more than eight tenths of the pixels unchanged, so the
// interiors are not painted over.
TEST_F(GlrenderWorldOverview, WireframeDrawsWhiteEdgesOverColouredInteriors) {
  BuildStandardWorld();
  // Polygon by polygon, and from the world's vertex buffers.
  for (const char *vbo : {"0", "1"}) {
    host::Engine().cvars.Set("gl_wireframe", "0");
    host::Engine().cvars.Set("gl_vbo", vbo);
    // A frame is drawn and dropped first, so the plain picture compared against is not the map's
    // first frame.
    SceneFrame();
    // Held by value, so it keeps what was drawn while the wired frame is rendered.
    const host::gl::Picture plain = SceneFrame();
    const std::array<uint8_t, 4> centre = plain.At(plain.width / 2, plain.height / 2);
    host::Engine().cvars.Set("gl_wireframe", "1");
    const host::gl::Picture &wired = SceneFrame();

    int white = 0, same = 0;
    for (int y = 0; y < wired.height; ++y) {
      for (int x = 0; x < wired.width; ++x) {
        const std::array<uint8_t, 4> p = wired.At(x, y);
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
        if (p == plain.At(x, y)) ++same;
      }
    }
    const int total = wired.width * wired.height;
    EXPECT_GT(white, 0) << "no outline drawn, gl_vbo " << vbo;
    EXPECT_LT(white, total / 10) << "outlines were filled, gl_vbo " << vbo;
    EXPECT_GT(same, total * 8 / 10) << "gl_vbo " << vbo;
    // The plain view's centre is not white, so white found in the wired frame can only come from
    // the outlines.
    EXPECT_NE(centre[0], 255) << "gl_vbo " << vbo;
  }
}

}  // namespace
