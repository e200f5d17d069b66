// The sky box and cloud layers over the test room, the sky clipper's bounds, and the
// water ripples.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "glrender/gl_texture.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::kSkyBox;
using glrender_test::WorldTest;

constexpr char kLookUp[] = "world view 0 0 128 -90 0 0";

class GlrenderWorldSky : public WorldTest {
 protected:
  void TearDown() override {
    host::Engine().cvars.Set("r_ripple", "0");
    WorldTest::TearDown();
  }
  std::array<uint8_t, 4> Centre() {
    const host::gl::Picture &p = SceneFrame();
    return p.At(p.width / 2, p.height / 2);
  }
  void ExpectColour(const std::array<uint8_t, 4> &p, int r, int g, int b, const char *what) {
    EXPECT_NEAR(p[0], r, 2) << what;
    EXPECT_NEAR(p[1], g, 2) << what;
    EXPECT_NEAR(p[2], b, 2) << what;
  }
};

TEST_F(GlrenderWorldSky, LookingUpShowsTheFifthSkyBoxSide) {
  RunLines({"world file standard.world", kSkyBox, "world build", kLookUp});
  EXPECT_EQ(host::world::Scene().world.flags & 0x3, 0x2);
  ExpectColour(Centre(), 20, 180, 90, "the sky box's top");
}

TEST_F(GlrenderWorldSky, WithoutSidesTheSkyIsGray) {
  RunLines({"world file standard.world", kSkyBox, "world build", kLookUp});
  int sides[6] = {};
  for (int i = 0; i < 6; ++i) sides[i] = tr.skyboxTextures[i];
  sides[4] = 0;
  Ref().R_SetupSky(sides);
  ExpectColour(Centre(), 127, 127, 127, "a side given as 0");
  Ref().R_SetupSky(nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tr.skyboxTextures[i], 0);
  ExpectColour(Centre(), 127, 127, 127, "no sky box");
}

TEST_F(GlrenderWorldSky, CloudsAreDrawnOnlyWithoutASkyBox) {
  RunLines({"world file standard.world", "world sky clouds 0 0 255 255 0 0", "world build", kLookUp});
  EXPECT_EQ(host::world::Scene().world.flags & 0x3, 0x1);
  const std::array<uint8_t, 4> clouds = Centre();
  // The solid layer (blue) under the half-transparent one (red).
  EXPECT_GT(clouds[0], 100);
  EXPECT_GT(clouds[2], 100);
  EXPECT_LT(clouds[1], 20);

  RunLines({kSkyBox});
  host::world::Scene().world.flags |= 0x1;  // a cloud sky with a sky box loaded
  ExpectColour(Centre(), 20, 180, 90, "flags 0x3 draw the sky box");
}

TEST_F(GlrenderWorldSky, ASkyPolygonBeyondTheCloudsIsPlainWhite) {
  // A short view distance puts the clouds (half of it away) nearer than the ceiling, so
  // they stay behind the sky polygons, which are drawn white with texturing off.
  RunLines(
      {"world file standard.world", "world sky clouds 0 0 255 255 0 0", "world build", kLookUp, "world parm zmax 100"});
  ExpectColour(Centre(), 255, 255, 255, "the sky polygon");
}

TEST_F(GlrenderWorldSky, AnOversizedSkyPolygonIsRefused) {
  BuildStandardWorld();
  TakeErrors();
  std::vector<float> verts((129 + 1) * 3, 0.0f);
  for (int i = 0; i < 129; ++i) verts[i * 3] = 100.0f, verts[i * 3 + 1] = static_cast<float>(i), verts[i * 3 + 2] = 1;
  ClipSkyPolygon(129, verts.data(), 0);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ClipSkyPolygon: MAX_CLIP_VERTS"), std::string::npos) << errors[0];

  // The largest polygon it accepts, split by every plane, stays within the clipper's lists.
  R_ClearSkyBox();
  std::vector<float> ring((128 + 1) * 3);
  for (int i = 0; i < 128; ++i) {
    const float a = static_cast<float>(i) / 128.0f * 6.2831853f;
    ring[i * 3] = 50.0f * cosf(a);
    ring[i * 3 + 1] = 50.0f * sinf(a);
    ring[i * 3 + 2] = 30.0f;
  }
  ClipSkyPolygon(128, ring.data(), 0);
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_LT(RI.skyMins[0][4], RI.skyMaxs[0][4]);
}

TEST_F(GlrenderWorldSky, APolygonOnAClipPlaneWidensOneSideUnsplit) {
  R_ClearSkyBox();
  // On plane 0 (x + y = 0) within 0.1, wholly above: projected onto the top side.
  float verts[4 * 3] = {10, -10, 100, -10, 10, 100, 0.05f, -0.05f, 120, 0, 0, 0};
  ClipSkyPolygon(3, verts, 0);
  int visible = 0;
  for (int i = 0; i < 6; ++i) visible += RI.skyMins[0][i] < RI.skyMaxs[0][i] ? 1 : 0;
  EXPECT_EQ(visible, 1);
  EXPECT_LT(RI.skyMins[0][4], RI.skyMaxs[0][4]);
}

}  // namespace
