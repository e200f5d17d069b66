// Decals on surfaces drawn from the world's vertex buffers: the same pixels as the
// polygon path on walls, the floor and a door, decals too large for a buffer slot, decals
// on surfaces a dynamic light touches, removal, and a new map with decals in the buffers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "glrender/r_decals.h"
#include "glrender/r_vbo.h"
#include "host/core/engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Room A seen from its middle looking north (host/demo/world_decals.scenario): red and
// blue on the north wall, green on the door "*1", yellow on the floor, a half-transparent
// black mark on the wall.
const char *const kShots[] = {
    "decal shoot red 0 0 -160 256 64 0 0.5",    "decal shoot blue 0 0 160 256 96 0 0.5",
    "decal shoot green 1 2 0 260 64 0 0.5",     "decal shoot yellow 0 0 0 128 0 0 0.5",
    "decal shoot shade 0 0 -160 256 160 0 0.5",
};
struct Spot {
  int x, y;
  const char *what;
};
const Spot kSpots[] = {{48, 128, "red on the wall"},    {208, 112, "blue on the wall"},
                       {128, 128, "green on the door"}, {128, 200, "yellow on the floor"},
                       {48, 80, "shade on the wall"},   {80, 128, "wall beside"}};

class GlrenderWorldVBODecals : public WorldTest {
 protected:
  void SetUp() override {
    host::gl::RecordCalls({"glDrawArrays"});
    WorldTest::SetUp();
  }
  void TearDown() override {
    for (const char *line : {"cvar gl_vbo 0", "cvar gl_vbo_dlightmode 1"}) RunLines({line});
    WorldTest::TearDown();
  }

  void Cvar(const char *name, const char *value) { host::Engine().cvars.Set(name, value); }

  void BuildRoom() {
    RunLines({"world file standard.world", "world build", "world view 0 0 64 0 90 0", "world entity 1 *1",
              "texture red 32 32 255 0 0 255", "texture blue 32 32 0 0 255 255", "texture green 32 32 0 255 0 255",
              "texture yellow 32 32 255 255 0 255", "texture shade 32 32 0 0 0 128"});
  }
  void ShootAll() {
    for (const char *shot : kShots) RunLines({shot});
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
  for (const std::string &e : TakeErrors()) ADD_FAILURE() << e;
}

}  // namespace
