// Studio lighting: light values of normals, the choice of entity lights, vertex colours.
#include <gtest/gtest.h>

#include <cstring>

#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Points the renderer's gamma tables and entity lights at arrays the fixture owns, and TearDown
// puts the originals back, so one test's lights and tables never reach another.
class GlrenderStudioLight : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Identity tables hand back their own index, so light values reach the checks without any
    // gamma curve.
    for (int i = 0; i < 1024; ++i) identity_[i] = static_cast<uint16_t>(i);
    saved_[0] = tr.lightgammatable;
    saved_[1] = tr.lineargammatable;
    saved_[2] = tr.screengammatable;
    tr.lightgammatable = tr.lineargammatable = tr.screengammatable = identity_;
    // R_StudioEntityLight picks from this array, as the checks against addresses of elights_
    // entries show.
    saved_elights_ = tr.elights;
    tr.elights = elights_;
    header_.numbones = 1;
    R_StudioSetHeader(&header_);
    entity_.index = 7;
    RI.currententity = &entity_;
    std::memset(g_studio.rotationmatrix, 0, sizeof(g_studio.rotationmatrix));
    for (int k = 0; k < 3; ++k) g_studio.rotationmatrix[k][k] = g_studio.lighttransform[0][k][k] = 1.0f;
    // Time 1 lies before the die time of 10 that Light gives each light.
    g_studio.time = 1.0;
  }
  void TearDown() override {
    tr.lightgammatable = saved_[0];
    tr.lineargammatable = saved_[1];
    tr.screengammatable = saved_[2];
    tr.elights = saved_elights_;
    RI.currententity = nullptr;
    R_StudioSetHeader(nullptr);
    g_studio.numlocallights = 0;
    // The entity-light test turns r_dynamic off, and later tests expect it on.
    host::Engine().cvars.Set("r_dynamic", "1");
    WorldTest::TearDown();
  }
  // Places light n at x on the x axis with grey colour r, live until time 10.
  void Light(int n, float x, float radius, uint8_t r = 100) {
    elights_[n].origin[0] = x;
    elights_[n].radius = radius;
    elights_[n].color = {r, r, r};
    elights_[n].die = 10.0f;
  }

  uint16_t identity_[1024];
  uint16_t *saved_[3];
  dlight_t elights_[128]{};
  dlight_t *saved_elights_ = nullptr;
  studiohdr_t header_{};
  cl_entity_t entity_{};
};

// The light points straight down (0, 0, -1), so a normal's cosine to it is -nz: a normal of -1
// faces it, while 0.495324 and 1 both read 600, the same as fully turned away. Results are scaled
// by 1023, the top index of the tables.
TEST_F(GlrenderStudioLight, NormalsTakeTheirValueFromTheLightAngle) {
  float vec[3] = {0.0f, 0.0f, -1.0f};
  alight_t light{100, 50, {1.0f, 1.0f, 1.0f}, vec};
  R_StudioSetupLighting(&light);
  struct Case {
    float nz;
    int flags;
    float ambient;
    int expected;
  } cases[] = {
      {-1.0f, 0, 100, 400},      // facing the light
      {0.495324f, 0, 100, 600},  // cosine -0.495324
      {1.0f, 0, 100, 600},       // turned away
      {-1.0f, STUDIOTEX_FLATSHADE, 100, 560},
      {1.0f, 0, 300, 1020},  // 255 or more
  };
  for (const Case &c : cases) {
    g_studio.ambientlight = c.ambient;
    const float normal[3] = {0.0f, 0.0f, c.nz};
    float lv = -1.0f;
    R_StudioLighting(&lv, 0, c.flags, normal);
    EXPECT_NEAR(lv * 1023.0f, c.expected, 1e-2f) << c.nz << " " << c.flags;
  }
}

// The four slots fill with lights 0 to 3 in array order, and light 4 takes slot 0 itself, so
// lights 1 to 3 keep their own slots.
TEST_F(GlrenderStudioLight, FourEntityLightsAreHeldTheWeakestGivingWay) {
  Light(0, 100.0f, 50.0f);  // strength 0.25
  Light(1, 10.0f, 50.0f);   // 1
  Light(2, 20.0f, 50.0f);   // 1
  Light(3, 30.0f, 50.0f);   // 1
  Light(4, 60.0f, 50.0f);   // 0.69: replaces light 0
  Light(5, 110.0f, 50.0f);  // 0.21: weaker than all four, dropped
  R_StudioEntityLight(nullptr);
  ASSERT_EQ(g_studio.numlocallights, 4);
  EXPECT_EQ(g_studio.locallight[0], &elights_[4]);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(g_studio.locallight[i], &elights_[i]);
  // Light 1's colour of 100 is held as 400.
  EXPECT_EQ(g_studio.locallightcolor[1][0], 400);

  host::Engine().cvars.Set("r_dynamic", "0");
  R_StudioEntityLight(nullptr);
  EXPECT_EQ(g_studio.numlocallights, 0);
}

// A key holds the attachment number from bit 12 up and the entity index, 7 as set in SetUp, below
// it; attachment 2 moves light 0 to y 5, while attachment 9 lies past the four points and light 1
// goes to the entity origin, y 2.
TEST_F(GlrenderStudioLight, AttachedLightsSitOnTheirPointOrTheEntity) {
  VectorSet(entity_.origin, 1.0f, 2.0f, 3.0f);
  VectorSet(entity_.attachment[2], 4.0f, 5.0f, 6.0f);
  Light(0, 0.0f, 50.0f);
  elights_[0].key = (2 << 12) | 7;
  Light(1, 0.0f, 50.0f);
  elights_[1].key = (9 << 12) | 7;  // past the entity's four points
  R_StudioEntityLight(nullptr);
  EXPECT_EQ(elights_[0].origin[1], 5.0f);
  EXPECT_EQ(elights_[1].origin[1], 2.0f);
}

TEST_F(GlrenderStudioLight, VerticesWithoutALightInFrontTakeTheLightValue) {
  g_studio.numlocallights = 0;
  g_studio.lightvalues[0][0] = g_studio.lightvalues[0][1] = g_studio.lightvalues[0][2] = 0.5f;
  tr.blend = 1.0f;
  const short tricmd[4] = {0, 0, 0, 0};
  const float normal[3] = {0.0f, 0.0f, 1.0f};
  byte colour[4];
  R_StudioSetColorArray(tricmd, normal, colour);
  // Half of 255 is 127.5, stored as 127; tr.blend 1 gives alpha 255.
  EXPECT_EQ(colour[0], 127);
  EXPECT_EQ(colour[3], 255);
}

}  // namespace
