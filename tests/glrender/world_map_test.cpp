// Map start: the sky texture among the world's textures, water faces cut into warp
// pieces, and faces the subdivision refuses.
#include <gtest/gtest.h>

#include <string>

#include "glrender/r_world.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::HandMadeModel;
using glrender_test::WorldTest;

class GlrenderWorldMap : public WorldTest {};

TEST_F(GlrenderWorldMap, OnlyALowerCaseSkyTwiceAsWideAsHighIsTheSky) {
  RunLines({"world texture skyb 128 128 0 0 255 flags 0x24", "world texture sky_a 256 128 0 0 255 flags 0x24",
            "world texture SKY1 256 128 0 0 255 flags 0x24", "world box -64 -64 -16 64 64 0 skyb",
            "world box -64 -64 64 64 64 80 sky_a", "world build"});
  const model_t *world = host::world::Scene().bsp.WorldModel();
  int sky_a = -1;
  // sky_a's index in the built world's texture list is what PARM_TEX_SKYTEXNUM must return.
  for (int i = 0; i < world->numtextures; ++i) {
    if (std::string(world->textures[i]->name) == "sky_a") sky_a = i;
  }
  ASSERT_GE(sky_a, 0);
  EXPECT_EQ(Ref().RefGetParm(PARM_TEX_SKYTEXNUM, 0), sky_a);
}

TEST_F(GlrenderWorldMap, AWaterFaceBecomesFourQuadsOf64Units) {
  HandMadeModel hand;
  // A 256 x 64 turbulent face with no styles; cut at 64 units, that gives 256 / 64 = 4 pieces.
  hand.AddFace(0, 256, 64, {}, 0, SURF_DRAWTURB);
  model_t *model = hand.Finish();
  Ref().GL_SubdivideSurface(model, &model->surfaces[0]);

  int pieces = 0;
  for (const glpoly2_t *p = model->surfaces[0].polys; p != nullptr; p = p->next, ++pieces) {
    ASSERT_EQ(p->numverts, 4);
    // The bounding extents of each piece in x and y, which must both be 64.
    float mins[2] = {1e9f, 1e9f}, maxs[2] = {-1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 2; ++k) {
        mins[k] = std::min(mins[k], p->verts[i][k]);
        maxs[k] = std::max(maxs[k], p->verts[i][k]);
      }
    }
    EXPECT_FLOAT_EQ(maxs[0] - mins[0], 64.0f);
    EXPECT_FLOAT_EQ(maxs[1] - mins[1], 64.0f);
  }
  EXPECT_EQ(pieces, 4);
  // Quad batches are for a desktop context only.
  EXPECT_EQ(model->surfaces[0].flags & SURF_DRAWTURB_QUADS, 0);
  // A face that can be cut reports no error.
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(GlrenderWorldMap, FacesTooBigForTheSubdivisionAreReportedAndGetNoPolygon) {
  const struct {
    int vertices;
    const char *message;
  } cases[] = {
      {61, "SubdividePolygon_r: too many vertexes on face ( 61 )"},
      {65, "SubdividePolygon_r: too many vertexes on face ( 65 )"},
  };
  // Both the 61-vertex and 65-vertex faces are refused with their own count, and no polygon is
  // left behind.
  for (const auto &c : cases) {
    HandMadeModel hand;
    // A radius of 30 keeps each face within one 64-unit cell.
    hand.AddPolygon(c.vertices, 30, SURF_DRAWTURB);
    model_t *model = hand.Finish();
    Ref().GL_SubdivideSurface(model, &model->surfaces[0]);
    EXPECT_EQ(model->surfaces[0].polys, nullptr) << c.vertices;
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << c.vertices;
    EXPECT_EQ(errors[0], c.message);
  }
}

}  // namespace

namespace {

using glrender_test::WorldTest;

class GlrenderWorldPages : public WorldTest {};

TEST_F(GlrenderWorldPages, LargePagesComeWithTheFeatureBSP2OrTheSetting) {
  const struct {
    const char *options;
    int block;
  } cases[] = {{"", 128}, {"bsp2", 1024}, {"features 16", 1024}, {"large", 128}};
  for (const auto &c : cases) {
    // The world is rebuilt for each case within the same test.
    BuildStandardWorld(c.options);
    EXPECT_EQ(tr.block_size, c.block) << c.options;
  }
}

TEST_F(GlrenderWorldPages, TheTranslucentWaterPassLeavesNoLightmapChainsBehind) {
  BuildStandardWorld();
  // Looks down on the pool from above, through the water's surface.
  RunLines({"world view 0 400 64 90 0 0"});
  const auto opaque = SceneFrame().At(128, 128);
  const int opaque_blue = opaque[2];

  // Half-transparent water must change the centre's blue from the opaque value.
  RunLines({"world parm wateralpha 0.5"});
  const auto half = SceneFrame().At(128, 128);
  EXPECT_NE(half[2], opaque_blue);  // the pool's bottom shows through
  // The pass collected no lit water; the world pass's chains were dropped before it.
  EXPECT_EQ(gl_lms.dynamic_surfaces, nullptr);
  for (msurface_t *chain : gl_lms.lightmap_surfaces) EXPECT_EQ(chain, nullptr);
}

}  // namespace
