// The world drawn from vertex buffers: which surfaces the buffers hold, one indexed draw
// per group and array, the split of a group past 65,535 vertices, the same pixels as the
// polygon path, and surfaces lit by dynamic lights.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "glrender/r_vbo.h"
#include "host/core/engine.h"
#include "host/gl/gl_video.h"
#include "host/pmove/box_world.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

const char *const kIndexedDraws[] = {"glDrawElements", "glDrawRangeElements"};

class GlrenderWorldVBO : public WorldTest {
 protected:
  void SetUp() override {
    host::gl::RecordCalls({kIndexedDraws[0], kIndexedDraws[1], "glTexImage2D"});
    WorldTest::SetUp();
  }

  size_t IndexedDraws() {
    return host::gl::RecordedCalls(kIndexedDraws[0]) + host::gl::RecordedCalls(kIndexedDraws[1]);
  }

  void Cvar(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }

  std::array<uint8_t, 4> Centre() {
    const host::gl::Picture &p = SceneFrame();
    return p.At(p.width / 2, p.height / 2);
  }

  // The centre with gl_vbo 0 and then 1 (buffers built and the pages rebuilt at frame begin).
  std::pair<std::array<uint8_t, 4>, std::array<uint8_t, 4>> CentreWithoutAndWithBuffers() {
    Cvar("gl_vbo", "0");
    const std::array<uint8_t, 4> polygons = Centre();
    Cvar("gl_vbo", "1");
    const std::array<uint8_t, 4> buffers = Centre();
    EXPECT_NE(vbos.mempool, 0u) << "turning gl_vbo on builds the buffers";
    return {polygons, buffers};
  }

  // Every buffered surface offered once, then drawn; answers the groups that hold indices.
  size_t OfferAllAndCountGroups() {
    std::set<const vbotexture_t *> groups;
    RI.currententity = &tr.entities[0];
    for (int i = 0; i < tr.worldmodel->numsurfaces; ++i) {
      msurface_t *surf = &tr.worldmodel->surfaces[i];
      surf->dlightframe = 0;
      if (R_AddSurfToVBO(surf, true)) groups.insert(vbos.surfdata[i].vbotexture);
    }
    host::gl::ResetRecordedCalls();
    R_DrawVBO(true);
    return groups.size();
  }
};

void ExpectNear(const std::array<uint8_t, 4> &p, int r, int g, int b, const std::string &what) {
  EXPECT_NEAR(p[0], r, 2) << what;
  EXPECT_NEAR(p[1], g, 2) << what;
  EXPECT_NEAR(p[2], b, 2) << what;
}

TEST_F(GlrenderWorldVBO, SkyWaterConveyorsAndAlphaTestStayOnThePolygonPath) {
  // Room A with a grate and a conveyor belt on its floor, its sky, the pool, lit water,
  // and a water brush entity.
  RunLines({"world file standard.world", "world texture grate 64 64 90 90 90 flags 0x100",
            "world texture belt 64 64 120 60 30 flags 0x40", "world texture murk 64 64 10 20 30 flags 0x30",
            "world box -200 -200 0 -136 -136 8 grate", "world box 136 -200 0 200 -136 8 belt",
            "world box 100 100 0 200 200 64 murk entity 2", "world parm world.flags 16", "world build",
            "world entity 2 *2 curstate.skin -4", "world view 0 0 64 90 0 0"});
  Cvar("gl_vbo", "0");
  SceneFrame();
  // A surface of an ordinary kind refused a lightmap rectangle at map start, and one
  // made a quad-drawn warp, before the buffers are built.
  int refused = -1, quads = -1;
  for (int i = 0; i < tr.worldmodel->numsurfaces && quads < 0; ++i) {
    msurface_t &s = tr.worldmodel->surfaces[i];
    if ((s.flags & 0x1fc) != 0 || s.polys == nullptr) continue;
    if (refused < 0) {
      s.lightmaptexturenum = -1;
      refused = i;
    } else {
      s.flags |= 0x8;
      quads = i;
    }
  }
  ASSERT_GE(quads, 0);
  Cvar("gl_vbo", "1");
  SceneFrame();
  ASSERT_NE(vbos.mempool, 0u);
  std::set<std::string> kept;
  int buffered = 0;
  for (int i = 0; i < tr.worldmodel->numsurfaces; ++i) {
    const msurface_t &s = tr.worldmodel->surfaces[i];
    const bool inBuffers = vbos.surfdata[i].vbotexture != nullptr;
    buffered += inBuffers;
    if (!inBuffers && s.texinfo != nullptr) kept.insert(s.texinfo->texture->name);
    const bool special = (s.flags & 0x15c) != 0 || i == refused;
    EXPECT_EQ(inBuffers, !special && s.polys != nullptr) << "surface " << i << " flags " << s.flags;
  }
  for (const char *name : {"grate", "belt", "murk", "!water", "sky_a"}) EXPECT_EQ(kept.count(name), 1u) << name;
  EXPECT_GT(buffered, 10);
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBO, EachGroupTakesOneIndexedDraw) {
  BuildStandardWorld();
  Cvar("gl_vbo", "1");
  SceneFrame();
  const size_t groups = OfferAllAndCountGroups();
  EXPECT_GT(groups, 2u);
  EXPECT_EQ(IndexedDraws(), groups);
}

TEST_F(GlrenderWorldVBO, SeventyThousandVerticesOfOneGroupSplitIntoTwoDrawnArrays) {
  // 40 rooms a side without light data: every face on page 0, the walls' far more than
  // 65,535 vertices under one texture.
  RunLines({"world build large nolight grid 40"});
  Cvar("gl_vbo", "1");
  glrender_test::TakeConsole();
  SceneFrame();
  ASSERT_NE(vbos.mempool, 0u);
  EXPECT_TRUE(glrender_test::ConsoleHas("^2Note: ^7R_GenerateVBO: allocated array of 6553"));
  ASSERT_NE(vbos.arraylist->next, nullptr);
  int continued = 0;
  for (int j = 0; j < vbos.numtextures; ++j) {
    for (const vbotexture_t *g = R_VBOGroup(0, j); g != nullptr; g = g->next) {
      EXPECT_LE(g->firstindex + g->len, static_cast<unsigned int>(g->vboarray->array_len));
      if (g->next != nullptr) {
        ++continued;
        EXPECT_NE(g->vboarray, g->next->vboarray);
      }
    }
  }
  EXPECT_GE(continued, 1);
  for (const vboarray_t *a = vbos.arraylist; a != nullptr; a = a->next) EXPECT_LE(a->array_len, 65535);
  const size_t groups = OfferAllAndCountGroups();
  EXPECT_EQ(IndexedDraws(), groups) << "the first part and its continuation are both drawn";
}

TEST_F(GlrenderWorldVBO, BuffersDrawThePolygonPathsPixels) {
  struct Case {
    const char *what;
    std::vector<std::pair<const char *, const char *>> cvars;
    int r, g, b;
  };
  const Case cases[] = {
      {"overbright", {}, 160, 107, 53},
      {"overbright mode 1", {{"gl_vbo_overbrightmode", "1"}}, 160, 107, 53},
      {"no overbright", {{"gl_overbright", "0"}}, 159, 106, 53},
      {"fullbright", {{"r_fullbright", "1"}}, 240, 160, 80},
  };
  BuildStandardWorld();
  for (const Case &c : cases) {
    for (const auto &[name, value] : c.cvars) Cvar(name, value);
    const auto [polygons, buffers] = CentreWithoutAndWithBuffers();
    ExpectNear(polygons, c.r, c.g, c.b, std::string(c.what) + ", gl_vbo 0");
    ExpectNear(buffers, c.r, c.g, c.b, std::string(c.what) + ", gl_vbo 1");
    if (c.cvars.empty()) {
      EXPECT_EQ(R_LightmapScale(), 171) << "pages rebuilt at 171 under buffers";
    }
    for (const auto &[name, value] : c.cvars) Cvar(name, name == std::string("gl_overbright") ? "1" : "0");
  }
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlrenderWorldVBO, LitWaterBesideBufferedFloorsReadsTheSame) {
  // Water of flag 0x10 alone (0x20 would keep it without a lightmap), declared lit.
  RunLines({"world file standard.world", "world texture !water 64 64 40 80 160 flags 0x10", "world build",
            "world parm world.flags 16", "world parm world.litwater_scale 1", "world view 0 400 64 90 0 0"});
  const auto [polygons, buffers] = CentreWithoutAndWithBuffers();
  EXPECT_LT(polygons[2], 160) << "the pool is lit, darker than its texture";
  ExpectNear(buffers, polygons[0], polygons[1], polygons[2], "lit water");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBO, AWhiteDetailTextureDoublesBufferedSurfacesOnceInEitherDetailMode) {
  RunLines({"world file standard.world", "world texture floor_a 64 64 240 160 80 detail 255 255 255", "world build",
            "world view 0 0 64 90 0 0"});
  Cvar("r_detailtextures", "1");
  Cvar("gl_vbo", "0");
  const std::array<uint8_t, 4> polygons = Centre();
  ExpectNear(polygons, 255, 214, 106, "gl_vbo 0");
  Cvar("gl_vbo", "1");
  for (const char *mode : {"1", "2"}) {
    Cvar("gl_vbo_detail", mode);
    const std::array<uint8_t, 4> p = Centre();
    ExpectNear(p, polygons[0], polygons[1], polygons[2], std::string("gl_vbo_detail ") + mode);
    EXPECT_EQ(mtst.tmu_dt, -1) << "the emulation has no third coordinate set";
  }
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBO, ADynamicLightLightsBufferedSurfacesInBothStreamModes) {
  for (const char *mode : {"1", "0"}) {
    // The stream mode is read when the buffers are built, at map start.
    Cvar("gl_vbo", "0");
    Cvar("gl_vbo_dlightmode", mode);
    Cvar("r_lightmap", "1");
    Cvar("gl_overbright", "0");
    host::World().Clear();  // the world is built afresh, not over the last one
    BuildStandardWorld();
    SceneFrame();
    RunLines({"world light 0 0 0 16 64 255 0 0"});
    const auto [polygons, buffers] = CentreWithoutAndWithBuffers();
    ExpectNear(polygons, 232, 169, 169, std::string("gl_vbo 0, dlightmode ") + mode);
    ExpectNear(buffers, 232, 169, 169, std::string("gl_vbo 1, dlightmode ") + mode);
    EXPECT_EQ(vbos.dlight_vbo != 0, mode[0] == '1');
  }
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlrenderWorldVBO, LitSurfacesPastOnePageAreDrawnInTwoBatchesAllLit) {
  // Two floors of one texture, each with a 65 x 65 lightmap: one fills a 128 page.
  RunLines({"world texture floor_a 64 64 240 160 80", "world box -256 -128 -16 0 128 0 floor_a sample 4",
            "world box 0 -128 -16 256 128 0 floor_a sample 4", "world box -272 -144 256 272 144 272 floor_a",
            "world box -272 -144 0 -256 144 256 floor_a", "world box 256 -144 0 272 144 256 floor_a",
            "world box -272 -144 0 272 -128 256 floor_a", "world box -272 128 0 272 144 256 floor_a", "world build",
            "world view 0 0 200 90 0 0", "world light 0 0 0 16 4096 255 0 0"});
  Cvar("r_lightmap", "1");
  Cvar("gl_overbright", "0");
  Cvar("gl_vbo", "0");
  const host::gl::Picture polygons = SceneFrame();
  Cvar("gl_vbo", "1");
  SceneFrame();  // builds the buffers and the pages
  host::gl::ResetRecordedCalls();
  const host::gl::Picture &buffers = SceneFrame();
  ASSERT_NE(vbos.mempool, 0u);
  // Each batch gives the dynamic page its storage anew before it is drawn.
  EXPECT_EQ(host::gl::RecordedCalls("glTexImage2D"), 2u);
  for (const int x : {64, 192}) {
    const std::array<uint8_t, 4> want = polygons.At(x, 128), got = buffers.At(x, 128);
    EXPECT_GT(want[0], want[1] + 20) << "lit red at x " << x;
    ExpectNear(got, want[0], want[1], want[2], "x " + std::to_string(x));
  }
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

bool VBOPoolLives() {
  for (const auto &pool : host::Engine().pools.Pools()) {
    if (pool.name == "Render VBO Zone") return true;
  }
  return false;
}

TEST_F(GlrenderWorldVBO, ShutDownReleasesThePoolAndAVideoRestartBuildsAgain) {
  BuildStandardWorld();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ASSERT_NE(vbos.mempool, 0u);
  ASSERT_TRUE(VBOPoolLives());
  Ref().R_Shutdown();
  host::UnbindRenderer();
  bound_ = false;
  EXPECT_EQ(vbos.mempool, 0u);
  EXPECT_EQ(vbos.arraylist, nullptr);
  EXPECT_FALSE(VBOPoolLives());

  // A new context: the buffers are built again in it, and draw the same floor.
  ASSERT_TRUE(Bind(256, 256));
  BuildStandardWorld();
  Cvar("gl_vbo", "0");
  SceneFrame();
  Cvar("gl_vbo", "1");
  const std::array<uint8_t, 4> p = Centre();
  EXPECT_NE(vbos.mempool, 0u);
  ExpectNear(p, 160, 107, 53, "after the restart");
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
