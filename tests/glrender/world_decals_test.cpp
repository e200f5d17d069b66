// Decals in the standard test world: placement on the faces near a shot, the pool's
// recycling and replacement rules, drawing over the wall, the save list and the clip
// buffers' bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "glrender/gl_state.h"
#include "glrender/r_decals.h"
#include "glrender/r_entries.h"
#include "host/core/engine.h"
#include "host/decals/studio_decal_hooks.h"
#include "host/gl/gl_engine.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Room A's east wall is the plane x = 256, facing -x. Its face for y -256 .. 80 and
// z 0 .. 256 takes every shot here (other faces of the plane start at y 80 and z 128).
constexpr float kEastWall = 256.0f;
constexpr float kSpotY = -128.0f, kSpotZ = 64.0f;

class GlrenderWorldDecals : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildStandardWorld();
    // A 32 x 32 red decal, 64 units wide at scale 0.5; a 2 x 2 one for crowded surfaces.
    RunLines({"texture red 32 32 255 0 0 255", "texture dot 2 2 0 0 255 255", "texture blue 32 32 0 0 255 255"});
    red_ = GL_FindTexture("red");
    dot_ = GL_FindTexture("dot");
    ASSERT_NE(red_, 0);
    ASSERT_NE(dot_, 0);
  }
  void TearDown() override {
    RunLines({"cvar r_decals 4096"});
    gl_polyoffset.value = 2.0f;
    host::gl::SetConnectionState(ca_disconnected);
    host::decals::SetStudioDecalCount(0);
    WorldTest::TearDown();
  }

  void Shoot(int texture, float x, float y, float z, int flags = 0, float scale = 0.5f, int entity = 0, int model = 0) {
    vec3_t p = {x, y, z};
    R_DecalShoot(texture, entity, model, p, flags, scale);
  }
  void ShootWall(float y, float z, int flags = 0) { Shoot(red_, kEastWall, y, z, flags); }
  void ShootWallWith(int texture, float y, float z, int flags = 0) { Shoot(texture, kEastWall, y, z, flags); }

  static int LiveDecals() {
    int n = 0;
    for (const decal_t &d : gDecalPool) n += d.psurface != nullptr ? 1 : 0;
    return n;
  }
  static std::vector<decallist_t> SaveList() {
    std::vector<decallist_t> list(MAX_RENDER_DECALS + 16);
    list.resize(static_cast<size_t>(R_CreateDecalList(list.data())));
    return list;
  }

  int red_ = 0;
  int dot_ = 0;
};

TEST_F(GlrenderWorldDecals, AShotOnTheWallPlacesOneDecalWithItsPolygon) {
  ShootWall(kSpotY, kSpotZ);
  ASSERT_EQ(LiveDecals(), 1);
  const decal_t &d = gDecalPool[0];
  EXPECT_EQ(d.texture, red_);
  EXPECT_EQ(d.flags, FDECAL_PLAIN_MODEL) << "the world lacks model flag 0x2";
  ASSERT_NE(d.polys, nullptr);
  EXPECT_EQ(d.polys->numverts, 4);
  EXPECT_EQ(d.psurface->pdecals, &d);
  // What the world's vertex buffers read of it.
  EXPECT_EQ(R_DecalPoolIndex(&d), 0);
  EXPECT_EQ(R_DecalTexture(&d), red_);
  EXPECT_EQ(R_DecalNext(&d), nullptr);
  const decal_t outside{};
  EXPECT_EQ(R_DecalPoolIndex(&outside), -1);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlrenderWorldDecals, ThePoolSizeFollowsRDecals) {
  RunLines({"cvar r_decals 0"});
  ShootWall(kSpotY, kSpotZ);
  EXPECT_EQ(LiveDecals(), 0) << "r_decals 0 places none";

  RunLines({"cvar r_decals 10"});
  for (int i = 0; i < 11; ++i) ShootWall(-220.0f + 50.0f * (i % 6), 64.0f + 128.0f * (i / 6));
  EXPECT_EQ(LiveDecals(), 10);
  EXPECT_FLOAT_EQ(gDecalPool[0].position[1], -220.0f + 50.0f * 4) << "the eleventh reuses entry 0";
  EXPECT_FLOAT_EQ(gDecalPool[0].position[2], 192.0f);
  EXPECT_EQ(gDecalCount, 1);
}

TEST_F(GlrenderWorldDecals, APermanentEntryIsSkippedByTheRecycling) {
  RunLines({"cvar r_decals 3"});
  ShootWall(-220, kSpotZ, FDECAL_PERMANENT);
  ShootWall(-160, kSpotZ);
  ShootWall(-100, kSpotZ);
  ShootWall(-40, kSpotZ);
  EXPECT_FLOAT_EQ(gDecalPool[0].position[1], -220.0f) << "the permanent entry stays";
  EXPECT_FLOAT_EQ(gDecalPool[1].position[1], -40.0f);
}

TEST_F(GlrenderWorldDecals, OnlyPointsCloserThanFourUnitsReachAFace) {
  struct Case {
    float x;
    int placed;
  };
  for (const Case c : {Case{kEastWall - 4.0f, 0}, Case{kEastWall - 3.9f, 1}, Case{kEastWall + 4.0f, 0}}) {
    R_ClearAllDecals(true);
    Shoot(red_, c.x, kSpotY, kSpotZ);
    EXPECT_EQ(LiveDecals(), c.placed) << "shot at x " << c.x;
  }
}

TEST_F(GlrenderWorldDecals, TheSeventhShotAtASpotReusesTheThinnestOverlap) {
  // Six decals 0 .. 5 units beside the spot (the first the farthest), all overlapping it
  // by more than 0.6; the seventh at the spot takes the entry it covers least.
  for (const float y : {5.0f, 0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) ShootWall(kSpotY + y, kSpotZ);
  ASSERT_EQ(LiveDecals(), 6) << "the sixth still allocates";
  ShootWall(kSpotY, kSpotZ);
  EXPECT_EQ(LiveDecals(), 6);
  EXPECT_EQ(gDecalCount, 6) << "no new entry was taken";
  EXPECT_FLOAT_EQ(gDecalPool[0].position[1], kSpotY) << "the entry at 5 units was reused";
  // It went to the end of its surface's list.
  const decal_t *last = gDecalPool[0].psurface->pdecals;
  while (last->pnext != nullptr) last = last->pnext;
  EXPECT_EQ(last, &gDecalPool[0]);
}

TEST_F(GlrenderWorldDecals, AReShotWhileTheLevelLoadsPlacesNothingNew) {
  const struct {
    int state;
    int live;
  } cases[] = {{ca_connected, 1}, {ca_validate, 1}, {ca_active, 2}};
  for (const auto &c : cases) {
    R_ClearAllDecals(true);
    host::gl::SetConnectionState(c.state);
    ShootWall(kSpotY, kSpotZ);
    ShootWall(kSpotY, kSpotZ);
    EXPECT_EQ(LiveDecals(), c.live) << "connection state " << c.state;
  }
}

TEST_F(GlrenderWorldDecals, ADecalOnATurnedDoorIsKeptInTheDoorsSpace) {
  // The door "*1" (model 2) faces room A at y = 260; turned 90 degrees about z, the
  // world point (-260, 0, 64) is its own (0, 260, 64).
  RunLines({"world entity 1 *1 angles [0 90 0]"});
  Shoot(red_, -260, 0, 64, 0, 0.5f, 1, 2);
  ASSERT_EQ(LiveDecals(), 1);
  const decal_t &d = gDecalPool[0];
  EXPECT_NE(d.flags & FDECAL_LOCAL_SPACE, 0);
  EXPECT_EQ(d.entityIndex, 1);
  EXPECT_NEAR(d.position[0], 0.0f, 1e-3);
  EXPECT_NEAR(d.position[1], 260.0f, 1e-3);
  EXPECT_NEAR(d.position[2], 64.0f, 1e-3);
  RunLines({"world entity 1 *1 angles [0 0 0]"});
}

TEST_F(GlrenderWorldDecals, BadTexturesAndModelsPlaceNothing) {
  host::Engine().console.Clear();
  for (const int texture : {0, -1, MAX_TEXTURES, 8000}) {
    ShootWallWith(texture, kSpotY, kSpotZ);
    EXPECT_EQ(LiveDecals(), 0) << "texture " << texture;
  }
  const std::vector<std::string> lines = host::Engine().console.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "^1Error: ^7Decal has invalid texture!"), 4);
  // Model and entity numbers that name nothing stop silently.
  Shoot(red_, kEastWall, kSpotY, kSpotZ, 0, 0.5f, 0, 999);
  Shoot(red_, kEastWall, kSpotY, kSpotZ, 0, 0.5f, 5000, 0);
  EXPECT_EQ(LiveDecals(), 0);
  // A scale that is not a number lands on the smallest one.
  Shoot(red_, kEastWall, kSpotY, kSpotZ, 0, std::nanf(""));
  ASSERT_EQ(LiveDecals(), 1);
  EXPECT_FLOAT_EQ(gDecalPool[0].scale, 0.01f);
}

TEST_F(GlrenderWorldDecals, RemovalByTextureLeavesOthersAndPermanentOnes) {
  const int blue = GL_FindTexture("blue");
  ShootWall(-200, kSpotZ);
  ShootWallWith(blue, -120, kSpotZ);
  ShootWall(-40, kSpotZ, FDECAL_PERMANENT);
  R_DecalRemoveAll(red_);
  EXPECT_EQ(gDecalPool[0].psurface, nullptr);
  EXPECT_NE(gDecalPool[1].psurface, nullptr);
  EXPECT_NE(gDecalPool[2].psurface, nullptr) << "permanent decals stay";
  R_ClearAllDecals(false);
  EXPECT_EQ(LiveDecals(), 1);
  R_ClearAllDecals(true);
  EXPECT_EQ(LiveDecals(), 0);
}

TEST_F(GlrenderWorldDecals, RemoveAllLooksOnlyBelowTheCursor) {
  RunLines({"cvar r_decals 4"});
  for (int i = 0; i < 5; ++i) ShootWall(-220.0f + 60.0f * i, kSpotZ);
  ASSERT_EQ(gDecalCount, 1);
  R_DecalRemoveAll(0);
  EXPECT_EQ(LiveDecals(), 3) << "entries above the cursor stay";
}

TEST_F(GlrenderWorldDecals, EntityRemovalEmptiesTheBrushModelsFaces) {
  RunLines({"world entity 1 *1 angles [0 0 0]"});
  Shoot(red_, 0, 260, 64, FDECAL_PERMANENT, 0.5f, 1, 2);
  ShootWall(kSpotY, kSpotZ);
  ASSERT_EQ(LiveDecals(), 2);
  R_EntityRemoveDecals(R_ClientModel(2));
  EXPECT_EQ(LiveDecals(), 1) << "the wall's decal is not the door's";
}

TEST_F(GlrenderWorldDecals, ARedDecalCoversItsSquareAndNothingBeside) {
  // Seen from (0, 0, 128) along +x, the spot (256, 40, 64) is at pixel (108, 160); the
  // 64-unit decal covers 32 pixels round it.
  RunLines({"world view 0 0 128 0 0 0"});
  const host::gl::Picture before = SceneFrame();
  ShootWall(40, 64);
  const host::gl::Picture &after = SceneFrame();
  const std::array<uint8_t, 4> inside = after.At(108, 160);
  EXPECT_GT(inside[0], 150);
  EXPECT_LT(inside[1], 30);
  EXPECT_LT(inside[2], 30);
  for (const auto &[x, y] : {std::pair{86, 160}, std::pair{130, 160}, std::pair{108, 138}, std::pair{108, 182}}) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(after.At(x, y)[c], before.At(x, y)[c], 2) << "(" << x << ", " << y << ") channel " << c;
  }
  for (const std::string &e : TakeErrors()) EXPECT_EQ(e.find("ecal"), std::string::npos) << e;
}

// Counts glPolygonOffset while the decals draw.
int g_offsets = 0;
void APIENTRY CountingPolygonOffset(GLfloat, GLfloat) { ++g_offsets; }

TEST_F(GlrenderWorldDecals, TheBatchPushesPolygonOffsetOnlyWhileGlPolyoffsetIsSet) {
  ShootWall(kSpotY, kSpotZ);
  SceneFrame();
  RI.currententity = &tr.entities[0];
  const auto saved = pglPolygonOffset;
  pglPolygonOffset = CountingPolygonOffset;
  // The push sets the offset; the pop of the last one only switches it off.
  for (const auto &[value, calls] : {std::pair{0.0f, 0}, std::pair{2.0f, 1}}) {
    gl_polyoffset.value = value;
    g_offsets = 0;
    tr.draw_decals[0] = gDecalPool[0].psurface;
    tr.num_draw_decals = 1;
    DrawDecalsBatch();
    EXPECT_EQ(g_offsets, calls) << "gl_polyoffset " << value;
    EXPECT_EQ(glState.num_polyoffsets, 0);
    EXPECT_FALSE(pglIsEnabled(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(tr.num_draw_decals, 0);
  }
  pglPolygonOffset = saved;
}

TEST_F(GlrenderWorldDecals, ATransTextureEntitysBatchLeavesBlendingAndDepthWrites) {
  ShootWall(kSpotY, kSpotZ);
  SceneFrame();
  cl_entity_t entity = tr.entities[0];
  entity.curstate.rendermode = kRenderTransTexture;
  RI.currententity = &entity;
  pglDisable(GL_BLEND);
  pglDepthMask(GL_TRUE);
  tr.draw_decals[0] = gDecalPool[0].psurface;
  tr.num_draw_decals = 1;
  DrawDecalsBatch();
  EXPECT_FALSE(pglIsEnabled(GL_BLEND));
  GLboolean depth_writes = GL_FALSE;
  pglGetBooleanv(0x0B72 /* GL_DEPTH_WRITEMASK */, &depth_writes);
  EXPECT_TRUE(depth_writes);
  EXPECT_EQ(glState.faceCull, GL_FRONT) << "culling back after the batch";
  RI.currententity = nullptr;
}

TEST_F(GlrenderWorldDecals, NearbyDecalsOfOneTextureAndEntityAreSavedOnce) {
  const struct {
    float apart;
    size_t saved;
  } cases[] = {{1.5f, 1}, {2.0f, 2}};
  for (const auto &c : cases) {
    R_ClearAllDecals(true);
    ShootWallWith(dot_, kSpotY, kSpotZ);
    ShootWallWith(dot_, kSpotY + c.apart, kSpotZ);
    ASSERT_EQ(LiveDecals(), 2);
    EXPECT_EQ(SaveList().size(), c.saved) << c.apart << " units apart";
  }
}

TEST_F(GlrenderWorldDecals, TheSaveListKeepsPermanentAndDropsUnsavedDecals) {
  ShootWall(-200, kSpotZ, FDECAL_DONTSAVE);
  ShootWall(-100, kSpotZ, FDECAL_PERMANENT);
  const std::vector<decallist_t> list = SaveList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].name, "red");
  EXPECT_EQ(list[0].flags, FDECAL_PERMANENT | FDECAL_PLAIN_MODEL);
  EXPECT_FLOAT_EQ(list[0].position[1], -100.0f);
  EXPECT_FLOAT_EQ(list[0].impactPlaneNormal[0], -1.0f) << "the wall faces -x";
  EXPECT_FLOAT_EQ(list[0].scale, 0.5f);
}

TEST_F(GlrenderWorldDecals, DepthIsThePlaceInTheSurfacesListModulo256) {
  // 300 small decals 4 units apart on the wall, one surface list.
  const auto y = [](int i) { return -240.0f + 4.0f * (i % 75); };
  const auto z = [](int i) { return 40.0f + 50.0f * (i / 75); };
  for (int i = 0; i < 300; ++i) ShootWallWith(dot_, y(i), z(i));
  ASSERT_EQ(LiveDecals(), 300);
  const msurface_t *surf = gDecalPool[0].psurface;
  for (int i = 1; i < 300; ++i) ASSERT_EQ(gDecalPool[i].psurface, surf);
  const std::vector<decallist_t> list = SaveList();
  ASSERT_EQ(list.size(), 300u);
  // Sorted by depth: 0 twice (the 1st and the 257th), 1 twice, ... 43 twice, then 44 .. 255.
  EXPECT_EQ(list[0].depth, 0);
  EXPECT_EQ(list[1].depth, 0);
  EXPECT_EQ(list[299].depth, 255);
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].depth, list[i].depth);
  bool found = false;
  for (const decallist_t &e : list) found |= e.depth == 0 && e.position[1] == y(256) && e.position[2] == z(256);
  EXPECT_TRUE(found) << "the 257th decal is saved with depth 0";
}

TEST_F(GlrenderWorldDecals, TheClientsStudioDecalsJoinTheListOnlyWithAMap) {
  host::decals::SetStudioDecalCount(2);
  ShootWall(kSpotY, kSpotZ);
  host::Engine().calls.Clear();
  EXPECT_EQ(SaveList().size(), 3u);
  EXPECT_TRUE(host::Engine().calls.Called("R_CreateStudioDecalList 1"));

  model_t *world = tr.worldmodel;
  tr.worldmodel = nullptr;
  host::Engine().calls.Clear();
  EXPECT_EQ(SaveList().size(), 0u) << "no map, no list";
  EXPECT_EQ(host::Engine().calls.Count("R_CreateStudioDecalList 0"), 0u);
  tr.worldmodel = world;
}

TEST_F(GlrenderWorldDecals, ClearingAllDecalsCallsTheClientsHook) {
  host::Engine().calls.Clear();
  R_ClearAllDecals(false);
  EXPECT_TRUE(host::Engine().calls.Called("R_ClearStudioDecals"));
}

// A surface whose polygon has more than 28 vertices: the clip buffers hold it plus four.
class GlrenderDecalClip : public WorldTest {};

TEST_F(GlrenderDecalClip, ASixtyGonClippedOnFourSidesKeepsAllSixtyFourVertices) {
  glrender_test::HandMadeModel hand;
  msurface_t &surf = hand.AddPolygon(60, 100.0f, 0);
  model_t *model = hand.Finish();
  msurface_t *s = &model->surfaces[0];
  (void)surf;
  GL_BuildPolygonFromSurface(model, s);
  ASSERT_NE(s->polys, nullptr);
  ASSERT_EQ(s->polys->numverts, 60);
  RunLines({"texture red 32 32 255 0 0 255"});

  // A square of 199.4 units round the centre cuts one vertex off at each of 0, 90, 180
  // and 270 degrees and adds two: 60 - 4 + 8.
  decal_t d{};
  d.texture = static_cast<short>(GL_FindTexture("red"));
  d.scale = 32.0f / 199.4f;
  int count = 0;
  const float *verts = R_DecalVertsClip(&d, s, d.texture, &count);
  ASSERT_EQ(count, 64);
  for (int i = 0; i < count; ++i) {
    EXPECT_GE(verts[i * VERTEXSIZE + 3], 0.0f);
    EXPECT_LE(verts[i * VERTEXSIZE + 3], 1.0f);
    EXPECT_GE(verts[i * VERTEXSIZE + 4], 0.0f);
    EXPECT_LE(verts[i * VERTEXSIZE + 4], 1.0f);
  }
  // The same through the render interface, with lightmap coordinates.
  count = 0;
  EXPECT_NE(R_DecalSetupVerts(&d, s, d.texture, &count), nullptr);
  EXPECT_EQ(count, 64);
  Mem_Free(s->polys);
  s->polys = nullptr;
}

TEST_F(GlrenderDecalClip, APolygonThatWouldOutgrowTheBuffersIsRefused) {
  glrender_test::HandMadeModel hand;
  hand.AddFace(0, 64, 64, {0}, 128);
  model_t *model = hand.Finish();
  msurface_t *s = &model->surfaces[0];
  // A zigzag of 40 vertices across the line s = 0 (not convex): every edge crosses it
  // and adds a vertex, far more than four in all.
  const int n = 40;
  std::vector<float> storage(offsetof(glpoly2_t, verts) / sizeof(float) + static_cast<size_t>(n) * VERTEXSIZE + 4);
  glpoly2_t *poly = reinterpret_cast<glpoly2_t *>(storage.data());
  poly->numverts = n;
  for (int i = 0; i < n; ++i) {
    float *v = poly->verts[0] + i * VERTEXSIZE;
    v[0] = (i % 2 == 0) ? -60.0f : -40.0f;
    v[1] = -static_cast<float>(i);
    v[2] = 0.0f;
  }
  s->polys = poly;
  RunLines({"texture red 32 32 255 0 0 255"});
  decal_t d{};
  d.texture = static_cast<short>(GL_FindTexture("red"));
  d.scale = 32.0f / 100.0f;
  d.position[1] = -20.0f;
  int count = -1;
  EXPECT_EQ(R_DecalVertsClip(&d, s, d.texture, &count), nullptr);
  EXPECT_EQ(count, 0);
  s->polys = nullptr;
}

}  // namespace
