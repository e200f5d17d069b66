// Water ripples: one ripple texture per water texture, regenerated at most once a frame,
// reading the kept source pixels only within their own size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "glrender/gl_texture.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderWorldRipples : public WorldTest {
 protected:
  void TearDown() override {
    host::Engine().cvars.Set("r_ripple", "0");
    WorldTest::TearDown();
  }
  texture_t *Water() {
    for (int i = 0; i < tr.worldmodel->numtextures; ++i) {
      if (std::string(tr.worldmodel->textures[i]->name) == "!water") return tr.worldmodel->textures[i];
    }
    return nullptr;
  }
};

TEST_F(GlrenderWorldRipples, RipplesMakeOneTexturePerWaterTexture) {
  RunLines({"world file standard.world", "world texture !water 64 32 40 80 160 flags 0x30 fog 0 64 128 20",
            "world build", "world view 0 300 64 45 90 0"});
  texture_t *water = Water();
  ASSERT_NE(water, nullptr);

  SceneFrame();
  EXPECT_EQ(water->fb_texturenum, 0) << "r_ripple 0 leaves the field alone";

  host::Engine().cvars.Set("r_ripple", "1");
  host::Engine().clock.Set(1.0);
  SceneFrame();
  ASSERT_NE(water->fb_texturenum, 0);
  const gl_texture_t *ripple = R_GetTexture(water->fb_texturenum);
  EXPECT_STREQ(ripple->name, "*rippletex_!water");
  EXPECT_EQ(ripple->width, 128);
  EXPECT_EQ(ripple->height, 64);
  // Regenerated once in this frame, whatever the number of pool surfaces.
  EXPECT_EQ(water->dt_texturenum, static_cast<uint16_t>(tr.framecount));
  EXPECT_TRUE(R_UploadRipples(water));
}

TEST_F(GlrenderWorldRipples, RipplesReadOnlyWithinTheKeptSource) {
  RunLines({"world file standard.world", "world texture !water 64 32 40 80 160 flags 0x30", "world build",
            "world view 0 300 64 45 90 0"});
  texture_t *water = Water();
  ASSERT_NE(water, nullptr);
  // The brush texture claims more texels than its 64 x 32 source holds.
  water->width = 512;
  water->height = 512;
  host::Engine().cvars.Set("r_ripple", "2");
  host::Engine().clock.Set(1.0);
  SceneFrame();
  ASSERT_NE(water->fb_texturenum, 0);
  EXPECT_EQ(R_GetTexture(water->fb_texturenum)->width, 128);
  EXPECT_EQ(water->dt_texturenum, static_cast<uint16_t>(tr.framecount));
}

}  // namespace
