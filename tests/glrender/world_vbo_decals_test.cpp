// Decals on surfaces drawn from the world's vertex buffers: the same pixels as the
// polygon path on walls, the floor and a door, decals too large for a buffer slot, decals
// on surfaces a dynamic light touches, removal, and a new map with decals in the buffers.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_state.h"
#include "glrender/r_decals.h"
#include "glrender/r_vbo.h"
#include "host/core/engine.h"
#include "host/gl/gl_video.h"
#include "host/pmove/box_world.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Room A seen from its middle looking north (host/demo/world_decals.scenario): red and
// blue on the north wall, green on the door "*1", yellow on the floor, a half-transparent
// black mark on the wall.
const char *const kShots[] = {
    "decal shoot red 0 0 -160 256 64 0 0.5",    "decal shoot blue 0 0 160 256 96 0 0.5",
    "decal shoot green 1 DOOR 0 260 64 0 0.5",  "decal shoot yellow 0 0 0 128 0 0 0.5",
    "decal shoot shade 0 0 -160 256 160 0 0.5",
};
struct Spot {
  int x, y;
  const char *what;
};
const Spot kSpots[] = {{48, 128, "red on the wall"},    {208, 112, "blue on the wall"},
                       {128, 128, "green on the door"}, {128, 200, "yellow on the floor"},
                       {48, 80, "shade on the wall"},   {80, 128, "wall beside"}};

// A decal's polygon, every edge cut in `pieces`: the same square with more vertices.
void CutEdges(decal_t *d, int pieces) {
  const glpoly2_t *old = d->polys;
  const int n = old->numverts;
  const size_t bytes = offsetof(glpoly2_t, verts) + sizeof(float) * VERTEXSIZE * static_cast<size_t>(pieces * n);
  glpoly2_t *poly = static_cast<glpoly2_t *>(Mem_Calloc(r_temppool, bytes));
  poly->flags = old->flags;
  poly->numverts = pieces * n;
  for (int i = 0; i < n; ++i) {
    const float *a = old->verts[i], *b = old->verts[(i + 1) % n];
    for (int k = 0; k < pieces; ++k) {
      for (int c = 0; c < VERTEXSIZE; ++c)
        poly->verts[pieces * i + k][c] = a[c] + (b[c] - a[c]) * static_cast<float>(k) / static_cast<float>(pieces);
    }
  }
  Mem_Free(d->polys);
  d->polys = poly;
}

class GlrenderWorldVBODecals : public WorldTest {
 protected:
  void SetUp() override {
    host::gl::RecordCalls({"glDrawArrays", "glTexImage2D"});
    WorldTest::SetUp();
  }
  void TearDown() override {
    for (const char *line : {"cvar gl_vbo 0", "cvar gl_vbo_dlightmode 1"}) RunLines({line});
    WorldTest::TearDown();
  }

  void Cvar(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }

  void BuildRoom() {
    RunLines({"world file standard.world", "world build", "world view 0 0 64 0 90 0",
              "world entity 1 *1 origin [0 0 0] angles [0 0 0]", "texture red 32 32 255 0 0 255",
              "texture blue 32 32 0 0 255 255", "texture green 32 32 0 255 0 255", "texture yellow 32 32 255 255 0 255",
              "texture shade 32 32 0 0 0 128"});
  }
  void ShootAll() {
    // The door's number in the client's model list, which the engine's table need not share
    // in a process that loaded other models before.
    int door = 0;
    for (int i = 1; i < gp_cl->nummodels && door == 0; ++i)
      if (gp_cl->models[i] != nullptr && std::strcmp(gp_cl->models[i]->name, "*1") == 0) door = i;
    ASSERT_NE(door, 0);
    for (std::string shot : kShots) {
      if (shot.find("green 1 DOOR") != std::string::npos) shot.replace(shot.find("DOOR"), 4, std::to_string(door));
      RunLines({shot});
    }
  }

  // The spots with gl_vbo 0 and then 1; the buffers were built before.
  std::vector<std::array<uint8_t, 4>> Spots() {
    const host::gl::Picture &p = SceneFrame();
    std::vector<std::array<uint8_t, 4>> out;
    for (const Spot &s : kSpots) out.push_back(p.At(s.x, s.y));
    return out;
  }
  void ExpectSameSpots(const std::vector<std::array<uint8_t, 4>> &want, const std::vector<std::array<uint8_t, 4>> &got,
                       const std::string &what) {
    for (size_t i = 0; i < want.size(); ++i) {
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[i][c], want[i][c], 2) << what << ": " << kSpots[i].what << " channel " << c;
    }
  }
  // The spots as the buffers draw them (gl_vbo 1) against the polygon path's; leaves gl_vbo 0.
  void ExpectBuffersAsPolygons(const std::string &what) {
    const auto buffers = Spots();
    Cvar("gl_vbo", "0");
    ExpectSameSpots(Spots(), buffers, what);
  }
  static decal_t *FindDecal(const char *texture) {
    for (decal_t &d : gDecalPool)
      if (d.psurface != nullptr && d.texture == GL_FindTexture(texture)) return &d;
    return nullptr;
  }
  static std::vector<int> LiveSlots() {
    std::vector<int> slots;
    for (int i = 0; i < MAX_RENDER_DECALS; ++i)
      if (gDecalPool[i].psurface != nullptr) slots.push_back(i);
    return slots;
  }
};

TEST_F(GlrenderWorldVBODecals, DecalsInBufferSlotsReadAsThePolygonPath) {
  BuildRoom();
  Cvar("gl_vbo", "1");
  SceneFrame();  // the buffers are built: decals shot now go into their slots
  ASSERT_NE(vbos.decaldata, nullptr);
  ShootAll();
  const std::vector<int> slots = LiveSlots();
  ASSERT_EQ(slots.size(), 5u);
  for (const int slot : slots) {
    EXPECT_EQ(vbos.decaldata->decals[slot].numVerts, gDecalPool[slot].polys->numverts) << "slot " << slot;
    EXPECT_LE(vbos.decaldata->decals[slot].numVerts, DECAL_VBO_VERTS);
  }
  SceneFrame();
  host::gl::ResetRecordedCalls();
  const auto buffers = Spots();
  EXPECT_GE(host::gl::RecordedCalls("glDrawArrays"), 5u) << "each decal drawn from its slot";
  Cvar("gl_vbo", "0");
  const auto polygons = Spots();
  ExpectSameSpots(polygons, buffers, "gl_vbo 1 against 0");
  // The other overbright mode lights the pages and the decals alike.
  Cvar("gl_vbo_overbrightmode", "1");
  Cvar("gl_vbo", "1");
  SceneFrame();
  const auto modeOne = Spots();
  Cvar("gl_vbo_overbrightmode", "0");
  ExpectSameSpots(polygons, modeOne, "gl_vbo_overbrightmode 1");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, ADecalOfMoreThanASlotStaysOutOfTheBufferAndIsStillDrawn) {
  BuildRoom();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ShootAll();
  decal_t *red = FindDecal("red");
  ASSERT_NE(red, nullptr);
  const int slot = R_DecalPoolIndex(red);
  // The slot holds the four corners; the twelve-vertex polygon replaces them.
  const vbovertex_t before = vbos.decaldata->decalarray[slot * DECAL_VBO_VERTS + DECAL_VBO_VERTS - 1];
  CutEdges(red, 3);
  R_AddDecalVBO(red, red->psurface);
  EXPECT_EQ(vbos.decaldata->decals[slot].numVerts, -1);
  EXPECT_EQ(
      std::memcmp(&before, &vbos.decaldata->decalarray[slot * DECAL_VBO_VERTS + DECAL_VBO_VERTS - 1], sizeof(before)),
      0)
      << "nothing written into the slot or past it";
  SceneFrame();
  ExpectBuffersAsPolygons("twelve vertices, gl_vbo 1 against 0");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, DecalsUnderADynamicLightAreLitAsOnThePolygonPath) {
  for (const char *mode : {"1", "0"}) {
    SCOPED_TRACE(std::string("gl_vbo_dlightmode ") + mode);
    // The stream mode is read when the buffers are built, at map start.
    Cvar("gl_vbo", "0");
    Cvar("gl_vbo_dlightmode", mode);
    host::World().Clear();
    BuildRoom();
    Cvar("gl_vbo", "1");
    SceneFrame();
    ShootAll();
    // The blue mark too large for its slot: its lit block is built from its polygon.
    decal_t *blue = FindDecal("blue");
    ASSERT_NE(blue, nullptr);
    CutEdges(blue, 3);
    R_AddDecalVBO(blue, blue->psurface);
    // The yellow one larger than a lit block (32): drawn from client memory.
    decal_t *yellow = FindDecal("yellow");
    ASSERT_NE(yellow, nullptr);
    CutEdges(yellow, 10);
    R_AddDecalVBO(yellow, yellow->psurface);
    // A light before the north wall, the door and the floor's far half.
    RunLines({"world light 0 0 200 64 300 64 64 64"});
    SceneFrame();
    host::gl::ResetRecordedCalls();
    const auto buffers = Spots();
    EXPECT_EQ(vbos.dlight_vbo != 0, mode[0] == '1');
    for (const char *name : {"red", "blue", "green", "yellow"}) {
      const decal_t *d = FindDecal(name);
      ASSERT_NE(d, nullptr) << name;
      EXPECT_EQ(d->psurface->dlightframe, tr.framecount) << name << "'s surface is lit";
    }
    Cvar("gl_vbo", "0");
    const auto polygons = Spots();
    EXPECT_GT(polygons[0][0], 180) << "the light brightens the red mark";
    ExpectSameSpots(polygons, buffers, "lit, gl_vbo 1 against 0");
  }
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, RemovedDecalsLeaveTheChainsAndThePicture) {
  BuildRoom();
  Cvar("gl_vbo", "0");
  const auto bare = Spots();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ShootAll();
  SceneFrame();
  for (const char *removal : {"decal removeall red", "decal clear 0"}) {
    SCOPED_TRACE(removal);
    RunLines({removal});
    const auto buffers = Spots();
    for (int k = 0; k < vbos.pages; ++k) EXPECT_EQ(vbos.decaldata->lm[k], nullptr) << "page " << k;
    EXPECT_NEAR(buffers[0][0], bare[0][0], 2) << "the red mark is gone";
    // Every buffered surface offered again: none carries a decal into a chain.
    RI.currententity = &tr.entities[0];
    for (int i = 0; i < tr.worldmodel->numsurfaces; ++i) {
      msurface_t *surf = &tr.worldmodel->surfaces[i];
      surf->dlightframe = 0;
      R_AddSurfToVBO(surf, true);
    }
    for (int k = 0; k < vbos.pages; ++k) {
      for (msurface_t *s = vbos.decaldata->lm[k]; s != nullptr; s = s->info->lightmapchain)
        EXPECT_NE(s->pdecals, nullptr) << "page " << k;
    }
    R_DrawVBO(true);
  }
  ExpectSameSpots(bare, Spots(), "all cleared");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, ANewMapOrClearedBuffersWithDecalsLeaveNothingBehind) {
  BuildRoom();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ShootAll();
  SceneFrame();
  // The buffers go and come back with the decals still on their surfaces: the decals are
  // drawn from their polygons until they are shot again.
  R_ClearVBO();
  EXPECT_EQ(vbos.decaldata, nullptr);
  Cvar("gl_vbo", "0");
  SceneFrame();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ASSERT_NE(vbos.decaldata, nullptr);
  for (const int slot : LiveSlots()) EXPECT_EQ(vbos.decaldata->decals[slot].numVerts, -1) << "slot " << slot;
  ExpectBuffersAsPolygons("buffers rebuilt under the decals");
  // A new map: the pool and the buffers start again.
  Cvar("gl_vbo", "1");
  RunLines({"world build"});
  SceneFrame();
  EXPECT_TRUE(LiveSlots().empty());
  ShootAll();
  ExpectBuffersAsPolygons("the next map");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, LitDecalsKeepTheBrushModelsPolygonOffset) {
  BuildRoom();
  Cvar("gl_vbo", "1");
  SceneFrame();
  ShootAll();
  RunLines({"world light 0 0 200 64 300 64 64 64"});
  decal_t *green = FindDecal("green");
  ASSERT_NE(green, nullptr);
  msurface_t *door = green->psurface;
  door->info->lightmapchain = nullptr;
  const float saved = gl_polyoffset.value;
  for (const float polyoffset : {2.0f, 0.0f}) {
    SCOPED_TRACE(polyoffset);
    gl_polyoffset.value = polyoffset;
    // The door's own offset, as its brush model pushes it before drawing.
    GL_PushPolygonOffset(-0.5f, -2.0f);
    R_DrawDlightedDecals(door, nullptr, 1);
    EXPECT_EQ(glState.num_polyoffsets, 1);
    EXPECT_TRUE(pglIsEnabled(GL_POLYGON_OFFSET_FILL)) << "the door's offset outlives its lit decals";
    GL_PopPolygonOffset();
    EXPECT_FALSE(pglIsEnabled(GL_POLYGON_OFFSET_FILL));
  }
  gl_polyoffset.value = saved;
  vboarray = arraystate_t{};
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, DecalsOfAFullbrightWorldAreDrawnFromTheBuffersToo) {
  BuildRoom();
  Cvar("r_fullbright", "1");
  Cvar("gl_vbo", "1");
  SceneFrame();
  ShootAll();
  const auto buffers = Spots();
  Cvar("gl_vbo", "0");
  const auto polygons = Spots();
  Cvar("r_fullbright", "0");
  EXPECT_GT(polygons[0][0], 200) << "the red mark, unlit";
  ExpectSameSpots(polygons, buffers, "r_fullbright 1, gl_vbo 1 against 0");
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

TEST_F(GlrenderWorldVBODecals, LitDecalsOfBothBatchesOfAFullPageAreDrawn) {
  // Two floors of one texture, each with a 65 x 65 lightmap: one fills a 128 page, so the
  // lit chain is drawn in two batches, each with the decals of its own floor.
  RunLines({"world texture floor_a 64 64 240 160 80", "world box -256 -128 -16 0 128 0 floor_a sample 4",
            "world box 0 -128 -16 256 128 0 floor_a sample 4", "world box -272 -144 256 272 144 272 floor_a",
            "world box -272 -144 0 -256 144 256 floor_a", "world box 256 -144 0 272 144 256 floor_a",
            "world box -272 -144 0 272 -128 256 floor_a", "world box -272 128 0 272 144 256 floor_a", "world build",
            "world view 0 0 200 90 0 0", "texture blue 32 32 0 0 255 255", "texture shade 32 32 0 0 0 128"});
  Cvar("gl_overbright", "0");
  Cvar("gl_vbo", "1");
  SceneFrame();
  const host::gl::Picture bare = SceneFrame();
  RunLines({"decal shoot blue 0 0 -100 0 0 0 0.5", "decal shoot shade 0 0 -100 60 0 0 0.5",
            "decal shoot blue 0 0 100 0 0 0 0.5", "decal shoot shade 0 0 100 -60 0 0 0.5",
            "world light 0 0 0 16 4096 64 64 64"});
  ASSERT_EQ(LiveSlots().size(), 4u);
  SceneFrame();
  host::gl::ResetRecordedCalls();
  const host::gl::Picture buffers = SceneFrame();
  EXPECT_EQ(host::gl::RecordedCalls("glTexImage2D"), 2u) << "two batches";
  Cvar("gl_vbo", "0");
  const host::gl::Picture &polygons = SceneFrame();
  int marked = 0;
  for (int y = 8; y < 256; y += 16) {
    for (int x = 8; x < 256; x += 16) {
      const std::array<uint8_t, 4> want = polygons.At(x, y), got = buffers.At(x, y), before = bare.At(x, y);
      marked += std::abs(want[2] - before[2]) > 40 ? 1 : 0;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << x << " " << y << " channel " << c;
    }
  }
  EXPECT_GE(marked, 8) << "the marks of both floors are seen";
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

}  // namespace
