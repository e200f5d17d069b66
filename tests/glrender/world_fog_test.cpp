// Scene fog: the server's fog, the fog of the water over a submerged eye, and the switches
// that keep GL fog off.
#include <gtest/gtest.h>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/pmove/pmove_engine.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// An eye inside the standard world's pool; the tests below expect water level 3 and contents -3
// there.
constexpr char kPoolView[] = "world view 0 400 -32 0 90 0";
// An eye in the open room looking straight down, where contents are empty and the water level is
// 0.
constexpr char kRoomView[] = "world view 0 0 64 90 0 0";

class GlrenderWorldFog : public WorldTest {
 protected:
  // Tests switch gl_fog off and set fogCustom, so both are put back here; otherwise the next test
  // would start with GL fog refused or a custom fog kept.
  void TearDown() override {
    host::Engine().cvars.Set("gl_fog", "1");
    RI.fogCustom = false;
    WorldTest::TearDown();
  }
  // Reads what reached GL through the shim, as opposed to RI.fogEnabled, which is only the
  // renderer's decision.
  bool GLFogOn() const { return GL2_Context().state.fog; }
  void ExpectFogColour(float r, float g, float b, bool opaque = true) const {
    EXPECT_NEAR(RI.fogColor[0], r, 1e-3f);
    EXPECT_NEAR(RI.fogColor[1], g, 1e-3f);
    EXPECT_NEAR(RI.fogColor[2], b, 1e-3f);
    // The read-back case takes all four components from GL, so only its colour is compared.
    if (opaque) {
      EXPECT_EQ(RI.fogColor[3], 1.0f);
    }
  }
};

TEST_F(GlrenderWorldFog, ServerFogComesFromTheMovementVariables) {
  BuildStandardWorld("features 2");
  // As the expectations show, the top byte gives full red and the low byte 0x80 = 128 gives the
  // density: 128 / 255 x 0.01 ≈ 0.00502.
  host::PlayerMove().movevars.fog_settings = static_cast<int>(0xFF000080u);
  SceneFrame();
  SceneFrame();  // the decision of one scene fogs the next one's world
  EXPECT_TRUE(RI.fogEnabled);
  ExpectFogColour(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(RI.fogDensity, 128.0f / 255.0f * 0.01f, 1e-6f);
  EXPECT_NEAR(RI.fogDensity, 0.00502f, 1e-5f);
  // Server fog is exponential-squared, while the water fog below uses GL_EXP.
  EXPECT_EQ(GL2_Context().state.fog_mode, static_cast<GLenum>(GL_EXP2));

  // Zero settings turn the fog off in a single frame, both the decision and GL's state.
  host::PlayerMove().movevars.fog_settings = 0;
  SceneFrame();
  EXPECT_FALSE(RI.fogEnabled);
  EXPECT_FALSE(GLFogOn());
}

TEST_F(GlrenderWorldFog, DivingLooksTheWaterTextureUpOnce) {
  BuildStandardWorld();
  RunLines({kPoolView});
  SceneFrame();
  EXPECT_TRUE(RI.fogEnabled);
  ExpectFogColour(0.0f, 64.0f / 255.0f, 128.0f / 255.0f);
  EXPECT_NEAR(RI.fogColor[1], 0.251f, 1e-3f);
  EXPECT_NEAR(RI.fogDensity, 0.0005f, 1e-7f);
  // The search's result is cached, so later frames under water reuse it instead of walking the
  // tree.
  EXPECT_EQ(RI.cached_contents, -3);
  EXPECT_EQ(RI.cached_waterlevel, 3);

  // Staying under water does not search again: a changed texture is not seen.
  gl_texture_t *water = GL_TextureForName("!water");
  ASSERT_NE(water, nullptr);
  // Changed after the lookup: the next frame still shows 64/255 in green, which proves the texture
  // was not read again.
  water->fogParams[1] = 200;
  SceneFrame();
  EXPECT_TRUE(RI.fogEnabled);
  EXPECT_NEAR(RI.fogColor[1], 64.0f / 255.0f, 1e-3f);
  EXPECT_EQ(GL2_Context().state.fog_mode, static_cast<GLenum>(GL_EXP));
  EXPECT_TRUE(GLFogOn());

  // Leaving the water resets the cache to empty contents and level 0, so the next dive searches
  // afresh.
  RunLines({kRoomView});
  SceneFrame();
  EXPECT_FALSE(RI.fogEnabled);
  EXPECT_FALSE(GLFogOn());
  EXPECT_EQ(RI.cached_contents, CONTENTS_EMPTY);
  EXPECT_EQ(RI.cached_waterlevel, 0);
}

TEST_F(GlrenderWorldFog, SurfacingKeepsTheClientsCustomFog) {
  BuildStandardWorld();
  RunLines({kPoolView});
  SceneFrame();
  SceneFrame();
  ASSERT_TRUE(GLFogOn());
  // Stands in for a client that set its own fog while under water.
  RI.fogCustom = true;
  glState.isFogEnabled = true;
  RunLines({kRoomView});
  // Called directly, without a frame, so only R_CheckFog's handling of surfacing is measured.
  R_CheckFog();
  EXPECT_TRUE(GLFogOn());
  EXPECT_TRUE(glState.isFogEnabled);
  EXPECT_EQ(RI.cached_waterlevel, 0);
}

TEST_F(GlrenderWorldFog, GlFogZeroKeepsGLFogOffButStillDecides) {
  BuildStandardWorld();
  host::Engine().cvars.Set("gl_fog", "0");
  RunLines({kPoolView});
  SceneFrame();
  // Two frames, as for the server fog: the first frame's decision fogs the second one.
  SceneFrame();
  EXPECT_TRUE(RI.fogEnabled);
  EXPECT_FALSE(GLFogOn());

  // With isFogEnabled set, R_AllowFog(true) leaves GL fog off while gl_fog is 0 and turns it on
  // once it is 1; R_AllowFog(false) turns it off.
  glState.isFogEnabled = true;
  R_AllowFog(true);
  EXPECT_FALSE(GLFogOn());
  host::Engine().cvars.Set("gl_fog", "1");
  R_AllowFog(true);
  EXPECT_TRUE(GLFogOn());
  R_AllowFog(false);
  EXPECT_FALSE(GLFogOn());
  // The fixture's TearDown does not reset glState, so it is cleared here.
  glState.isFogEnabled = false;
}

TEST_F(GlrenderWorldFog, AWaterBrushEntityGivesItsOwnTexturesFog) {
  // The texture's fog 255 0 51 40 gives colour (1, 0, 0.2) and density 40 x 0.000025 = 0.001; the
  // entity's skin -4 becomes the cached contents.
  RunLines({"world file standard.world", "world texture murk 64 64 10 20 30 flags 0x30 fog 255 0 51 40",
            "world box 100 -100 0 200 100 100 murk entity 2", "world build", "world entity 2 *2 curstate.skin -4",
            "world view 150 0 50 0 0 0"});
  // Checked before the frame, so the eye is known to be fully inside the brush.
  EXPECT_EQ(host::world::WaterLevel(), 3);
  SceneFrame();
  EXPECT_TRUE(RI.fogEnabled);
  ExpectFogColour(1.0f, 0.0f, 0.2f);
  EXPECT_NEAR(RI.fogDensity, 40 * 0.000025f, 1e-7f);
  EXPECT_EQ(RI.cached_contents, -4);
}

TEST_F(GlrenderWorldFog, FogLeftInGLWithBlackColourIsReadBack) {
  BuildStandardWorld();
  SceneFrame();
  const float grey[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  pglFogfv(GL_FOG_COLOR, grey);
  pglEnable(GL_FOG);
  RI.fogColor[0] = RI.fogColor[1] = RI.fogColor[2] = 0.0f;
  // Cleared first, so a true value afterwards can only come from R_CheckGLFog.
  RI.fogSkybox = false;
  // With GL fog on and a black RI colour, the colour is read back from GL and the skybox flag is
  // set.
  R_CheckGLFog();
  EXPECT_TRUE(RI.fogSkybox);
  ExpectFogColour(0.5f, 0.25f, 0.125f, false);
  // Switched off again so the GL state does not carry into later tests.
  pglDisable(GL_FOG);
}

TEST_F(GlrenderWorldFog, TheWaterSearchReportsAMissingNode) {
  BuildStandardWorld();
  // Drops errors from the build, so the count below is the search's alone.
  TakeErrors();
  // A null node yields null and exactly one Host_Error.
  EXPECT_EQ(R_RecursiveFindWaterTexture(nullptr, nullptr, false), nullptr);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
