// The scene lists, the order of a world frame, and what the view's leaves reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "glrender/gl_stats.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::TakeConsole;
using glrender_test::WorldTest;

// Every test starts with the standard world built and its build errors taken. Teardown puts back
// the client hooks, r_norefresh and r_drawentities.
class GlrenderWorldScene : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildStandardWorld();
    TakeErrors();
  }
  void TearDown() override {
    gEngfuncs.drawFuncs = nullptr;
    host::Engine().cvars.Set("r_norefresh", "0");
    host::Engine().cvars.Set("r_drawentities", "1");
    WorldTest::TearDown();
  }
  // The calls of one frame that tell the scene's order.
  std::vector<std::string> OrderOfAFrame() {
    host::Engine().calls.Clear();
    SceneFrame();
    // Only the world hull, the client's triangle callbacks, the effects passes and the light level
    // are kept, so a frame's order compares as a short list.
    const std::set<std::string> wanted = {"R_DrawWorldHull", "pfnDrawNormalTriangles", "pfnDrawTransparentTriangles"};
    std::vector<std::string> out;
    for (const std::string &call : host::Engine().calls.Calls()) {
      // rfind(prefix, 0) == 0 tests for a prefix: these calls are recorded with an argument after
      // the name.
      if (wanted.count(call) != 0 || call.rfind("CL_DrawEFX ", 0) == 0 || call.rfind("SetLocalLightLevel ", 0) == 0)
        out.push_back(call);
    }
    return out;
  }
};

// R_AddEntity refuses every entity while r_drawentities is 0 and files solid ones in the solid
// list.
TEST_F(GlrenderWorldScene, EntitiesAreListedByHowTheyDraw) {
  cl_entity_t solid{}, faded{}, beam{};
  faded.curstate.rendermode = kRenderTransTexture;
  faded.curstate.renderfx = kRenderFxFadeFast;
  // A fast fade takes renderamt 3 down to 0 on adding: the entity is accepted but not put in the
  // translucent list.
  faded.curstate.renderamt = 3;
  Ref().R_ClearScene();

  host::Engine().cvars.Set("r_drawentities", "0");
  EXPECT_FALSE(Ref().R_AddEntity(&solid, 0));
  host::Engine().cvars.Set("r_drawentities", "1");
  EXPECT_TRUE(Ref().R_AddEntity(&solid, 0));
  EXPECT_EQ(tr.draw_list->num_solid_entities, 1u);

  EXPECT_TRUE(Ref().R_AddEntity(&faded, 0));
  EXPECT_EQ(tr.draw_list->num_trans_entities, 0u);
  EXPECT_EQ(faded.curstate.renderamt, 0);

  // 2048 entities of type 3 fill the list; the next one is refused with a console message.
  for (int i = 0; i < 2048; ++i) ASSERT_TRUE(Ref().R_AddEntity(&beam, 3));
  TakeConsole();
  EXPECT_FALSE(Ref().R_AddEntity(&beam, 3));
  EXPECT_TRUE(ConsoleHas("Too many beams 2048!"));
}

// The stack holds two entries. A second push reports overflow and leaves the position and list
// unchanged, and a second pop at 0 reports underflow.
TEST_F(GlrenderWorldScene, TheSceneStackStaysPutAfterAReport) {
  ASSERT_EQ(tr.draw_stack_pos, 0);
  Ref().R_PushScene();
  EXPECT_EQ(tr.draw_list, &tr.draw_stack[1]);
  Ref().R_PushScene();
  EXPECT_EQ(tr.draw_stack_pos, 1);
  EXPECT_EQ(tr.draw_list, &tr.draw_stack[1]);
  Ref().R_PopScene();
  Ref().R_PopScene();
  EXPECT_EQ(tr.draw_stack_pos, 0);
  EXPECT_EQ(tr.draw_list, &tr.draw_stack[0]);
  const std::vector<std::string> expected = {"draw stack overflow", "draw stack underflow"};
  EXPECT_EQ(TakeErrors(), expected);
}

// Without a model the comparison uses the distance from the view origin, which is zeroed here. The
// entity at x 1000 sorts before the one at 10, so the farther one comes first.
TEST_F(GlrenderWorldScene, EntitiesWithoutAModelSortByTheirOrigin) {
  cl_entity_t near_one{}, far_one{};
  near_one.origin[0] = 10.0f;
  far_one.origin[0] = 1000.0f;
  std::memset(&RI.rvp, 0, sizeof(RI.rvp));
  cl_entity_t *a = &far_one, *b = &near_one;
  EXPECT_EQ(R_TransEntityCompare(&a, &b), -1);
  EXPECT_EQ(R_TransEntityCompare(&b, &a), 1);
}

// A world frame draws the hull, then CL_DrawEFX 0, then the client's normal and transparent
// triangles, then CL_DrawEFX 1, and last sets the light level. VIEWPASS_CLIENT_ONLY keeps only the
// client's triangles, and r_norefresh 1 records none of these calls and leaves realframecount
// unchanged.
TEST_F(GlrenderWorldScene, AWorldFrameRunsInTheEnginesOrder) {
  const std::vector<std::string> world = {"R_DrawWorldHull",        "CL_DrawEFX 0",
                                          "pfnDrawNormalTriangles", "pfnDrawTransparentTriangles",
                                          "CL_DrawEFX 1",           "SetLocalLightLevel 128"};
  EXPECT_EQ(OrderOfAFrame(), world);

  host::world::Scene().view.flags = VIEWPASS_DRAW_WORLD | VIEWPASS_CLIENT_ONLY;
  const std::vector<std::string> client_only = {"pfnDrawNormalTriangles", "pfnDrawTransparentTriangles"};
  EXPECT_EQ(OrderOfAFrame(), client_only);
  // Flags are put back so the later frames draw the world again.
  host::world::Scene().view.flags = VIEWPASS_DRAW_WORLD;

  host::Engine().cvars.Set("r_norefresh", "1");
  const int frames = tr.realframecount;
  EXPECT_TRUE(OrderOfAFrame().empty());
  EXPECT_EQ(tr.realframecount, frames);
  host::Engine().cvars.Set("r_norefresh", "0");
}

int g_client_frames = 0;
// Client hook that claims the frame by returning 1 and counts how often it is called.
int ClientDrawsTheView(const ref_viewpass_t *) {
  ++g_client_frames;
  return 1;
}

// When GL_RenderFrame returns nonzero, none of the renderer's own drawing calls are recorded; only
// the light level is still set, and fResetVis is left raised.
TEST_F(GlrenderWorldScene, AClientThatDrawsTheViewLeavesOnlyTheLightLevel) {
  render_interface_t hooks{};
  hooks.GL_RenderFrame = ClientDrawsTheView;
  gEngfuncs.drawFuncs = &hooks;
  const std::vector<std::string> expected = {"SetLocalLightLevel 128"};
  EXPECT_EQ(OrderOfAFrame(), expected);
  EXPECT_EQ(g_client_frames, 1);
  EXPECT_TRUE(tr.fResetVis);
}

TEST_F(GlrenderWorldScene, TheSealedClosetIsOutsideThePVSUnlessVisIsOff) {
  // The closet lies behind room A's west wall, x below -272, with the sealed space round it.
  const model_t *world = host::world::Scene().bsp.WorldModel();
  auto closet_marked = [&] {
    int marked = 0, closet = 0;
    for (int i = 1; i <= world->numleafs; ++i) {
      const mleaf_t &leaf = world->leafs[i];
      // Leaf 0 is skipped by starting at 1. Leaves of contents -2 and leaves whose max x reaches
      // past -272 are skipped too, so what remains lies within the closet.
      if (leaf.contents == -2 || leaf.minmaxs[3] > -272.0f) continue;
      ++closet;
      if (leaf.visframe == tr.visframecount) ++marked;
    }
    EXPECT_GT(closet, 0);
    return marked;
  };
  host::Engine().cvars.Set("r_speeds", "2");
  RunLines({"world view 0 0 128 0 180 0"});
  SceneFrame();  // the first frame of a map draws with every leaf
  // With vis on, no closet leaf is in this frame's vis set; with r_novis set some are, and the
  // r_speeds 2 report changes with them.
  SceneFrame();
  EXPECT_EQ(closet_marked(), 0);
  const std::string without = r_speeds_msg;

  // The renderer's own variable, as its console command sets it.
  r_novis.value = 1.0f;
  // FCVAR_CHANGED is raised along with the value, so the renderer picks up the change on the next
  // frame.
  r_novis.flags |= FCVAR_CHANGED;
  SceneFrame();
  EXPECT_GT(closet_marked(), 0);
  EXPECT_NE(std::string(r_speeds_msg), without);
  r_novis.value = 0.0f;
  host::Engine().cvars.Set("r_speeds", "0");
}

}  // namespace
