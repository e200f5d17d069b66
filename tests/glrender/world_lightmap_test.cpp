// Lightmaps: packing rectangles into pages, the texel arithmetic, and the page table's
// limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glrender/r_world.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::HandMadeModel;
using glrender_test::WorldTest;

class GlrenderWorldLightmap : public WorldTest {
 protected:
  // The build's own errors are dropped, so each test counts only its own.
  void SetUp() override {
    WorldTest::SetUp();
    BuildStandardWorld();
    TakeErrors();
  }
  // Tests change these globals directly, so each is restored before the next test.
  void TearDown() override {
    r_vbo.value = 0.0f;
    gl_overbright.value = 1.0f;
    v_lightgamma->value = 2.5f;
    host::world::Scene().host.features = 0;
    WorldTest::TearDown();
  }
  // The first texel of a one-texel face.
  static byte Texel(msurface_t *surf) {
    // Room for one texel's four bytes; only the first is returned.
    byte out[4] = {};
    R_BuildLightMap(surf, out, 4, false);
    return out[0];
  }
};

TEST_F(GlrenderWorldLightmap, RectanglesGoToTheLowestLeftmostPlace) {
  atlas_t atlas;
  Atlas_Init(&atlas, 128);
  const struct {
    int w, h, x, y;
  } cases[] = {{5, 2, 0, 0}, {3, 3, 5, 0}, {5, 1, 8, 0}, {8, 1, 13, 0}, {115, 1, 8, 1}};
  for (const auto &c : cases) {
    int x = -1, y = -1;
    ASSERT_TRUE(Atlas_AllocBlock(&atlas, c.w, c.h, &x, &y));
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
  }
  int x, y;
  // 129 is wider than the 128-texel atlas and is refused.
  EXPECT_FALSE(Atlas_AllocBlock(&atlas, 129, 1, &x, &y));
}

TEST_F(GlrenderWorldLightmap, ASurfaceWiderThanAPageIsFullAfterOneFreshPage) {
  HandMadeModel hand;
  // 2048 units across is wider in texels than a 128-texel page.
  hand.AddFace(0, 128 * 16, 16, {0}, 128);
  model_t *model = hand.Finish();
  GL_BeginBuildingLightmaps();
  // The page number before the allocation, so that exactly one fresh page can be counted.
  const int page = gl_lms.current_lightmap_texture;
  GL_CreateSurfaceLightmap(&model->surfaces[0], model);
  EXPECT_EQ(gl_lms.current_lightmap_texture, page + 1);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "GL_CreateSurfaceLightmap: full");
}

TEST_F(GlrenderWorldLightmap, TexelsScaleTheSamplesByTheStyles) {
  HandMadeModel hand;
  hand.AddFace(0, 0, 0, {0}, 255);
  hand.AddFace(0, 0, 0, {0, 1}, 128);
  model_t *model = hand.Finish();
  g_lightstylevalue[0] = 256;
  // Linear gamma space makes the scale exactly 256.
  host::world::Scene().host.features = ENGINE_LINEAR_GAMMA_SPACE;
  EXPECT_EQ(R_LightmapScale(), 256);
  EXPECT_EQ(Texel(&model->surfaces[0]), 255);  // v 1020

  r_vbo.value = 1.0f;  // buffers on, overbright mode 0
  EXPECT_EQ(R_LightmapScale(), 171);
  EXPECT_EQ(Texel(&model->surfaces[0]), 170);  // v 681
  r_vbo.value = 0.0f;

  // 128 x 65536 x 2 x 256 does not fit 32 bits: it saturates instead of wrapping to 0.
  g_lightstylevalue[0] = g_lightstylevalue[1] = 65536;
  EXPECT_EQ(Texel(&model->surfaces[1]), 255);
}

TEST_F(GlrenderWorldLightmap, TheGammaScaleStaysInItsRange) {
  // With overbright off, the results that fall outside [0, 65536] are clamped, and NaN gives 256.
  gl_overbright.value = 0.0f;
  const struct {
    float gamma;
    int scale;
  } cases[] = {
      {2.5f, 338},     {1.0f, 512},  {0.0f, 65536},  // 2 to the infinite power
      {1e-30f, 65536}, {-1e-30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 256},
  };
  for (const auto &c : cases) {
    v_lightgamma->value = c.gamma;
    EXPECT_EQ(R_LightmapScale(), c.scale) << c.gamma;
  }
}

TEST_F(GlrenderWorldLightmap, The256thPageLoadsSilentlyAndThe257thIsReported) {
  HandMadeModel hand;
  // Each face is large enough to take a whole page, so face i lands on page i.
  for (int i = 0; i < 257; ++i) hand.AddFace(0, 127 * 16, 127 * 16, {0}, 64);
  model_t *model = hand.Finish();
  // Static, so the pointer stays valid while the orphan holds it; it is unset again below.
  static glpoly2_t poly{};

  // Starting from an empty table with the counter at 0 makes page numbers match face indices.
  R_FreeLightmapPages();
  gl_lms.current_lightmap_texture = 0;
  GL_BeginBuildingLightmaps();
  for (int i = 0; i < 256; ++i) GL_CreateSurfaceLightmap(&model->surfaces[i], model);
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(model->surfaces[255].lightmaptexturenum, 255);

  GL_CreateSurfaceLightmap(&model->surfaces[256], model);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "LM_UploadBlock: full");
  // The counter stops at 256, and page 255 still has a texture.
  EXPECT_EQ(gl_lms.current_lightmap_texture, 256);
  EXPECT_NE(tr.lightmapTextures[255], 0);

  // Without a page it gets no lightmap pass, static or dynamic.
  msurface_t &orphan = model->surfaces[256];
  EXPECT_LT(orphan.lightmaptexturenum, 0);
  orphan.polys = &poly;
  R_ClearLightmapChains();
  R_ChainSurfaceLightmap(&orphan);
  // The second call presents the orphan as a dynamically lit surface of this frame.
  orphan.dlightframe = tr.framecount;
  R_ChainSurfaceLightmap(&orphan);
  EXPECT_EQ(gl_lms.dynamic_surfaces, nullptr);
  for (msurface_t *chain : gl_lms.lightmap_surfaces) EXPECT_EQ(chain, nullptr);
  orphan.polys = nullptr;
  LM_UploadBlock();  // nothing is written past the table
  // The counter stays at 256 after the extra upload.
  EXPECT_EQ(gl_lms.current_lightmap_texture, 256);
}

}  // namespace
