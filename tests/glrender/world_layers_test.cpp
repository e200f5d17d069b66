// The fullbright and detail layers drawn over the lit world.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "glrender/gl_state.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/pmove/box_world.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderWorldLayers : public WorldTest {
 protected:
  // The floor's centre pixel, seen from above, with the floor texture described by the given line.
  std::array<uint8_t, 4> FloorWith(const std::string &texture_line) {
    // Both the world and the texture table are cleared, so a texture line from an earlier case
    // cannot linger into the next.
    host::World().Clear();  // each case builds the world afresh
    host::world::Textures().clear();
    std::vector<std::string> lines = {"world file standard.world"};
    // An empty line keeps the world file's own floor texture, which gives the plain lit reference.
    if (!texture_line.empty()) lines.push_back(texture_line);
    lines.push_back("world build");
    lines.push_back("world view 0 0 64 90 0 0");
    RunLines(lines);
    const host::gl::Picture &picture = SceneFrame();
    // The middle of the 256 x 256 picture, (128, 128), lies on the floor under the downward view.
    return picture.At(picture.width / 2, picture.height / 2);
  }
};

TEST_F(GlrenderWorldLayers, LayersChangeTheLitPixel) {
  // The expected values are taken relative to the layerless pixel, with a tolerance of 2 for
  // rounding.
  const std::array<uint8_t, 4> lit = FloorWith("");
  struct Case {
    const char *layer;
    int r, g, b;
  };
  // Detail modulates at twice the scale and is clamped, e.g. a lit value of 200 gives 255.
  const auto doubled = [](int v) { return v * 2 > 255 ? 255 : v * 2; };
  // Fullbright 0 64 0 adds 64 to green only; a white detail doubles the pixel; a detail of 128
  // gray leaves it about unchanged.
  const Case cases[] = {
      {"fullbright 0 64 0", lit[0], lit[1] + 64, lit[2]},
      {"detail 255 255 255", doubled(lit[0]), doubled(lit[1]), doubled(lit[2])},
      {"detail 128 128 128", lit[0], lit[1], lit[2]},
  };
  for (const Case &c : cases) {
    const std::array<uint8_t, 4> p = FloorWith(std::string("world texture floor_a 64 64 240 160 80 ") + c.layer);
    EXPECT_NEAR(p[0], c.r, 2) << c.layer;
    EXPECT_NEAR(p[1], c.g, 2) << c.layer;
    EXPECT_NEAR(p[2], c.b, 2) << c.layer;
  }
}

TEST_F(GlrenderWorldLayers, FoggedSurfacesWithoutDetailGoUnderGray) {
  BuildStandardWorld();
  SceneFrame();
  msurface_t *surf = &tr.worldmodel->surfaces[0];
  texture_t plain{};
  // -1 is a sentinel: the field records the last detail texture a surface was filed under.
  draw_details.last = -1;
  glState.isFogEnabled = false;
  R_RenderDetailsForSurface(surf, &plain);
  EXPECT_EQ(draw_details.last, -1) << "filed without fog and without a detail texture";
  glState.isFogEnabled = true;
  R_RenderDetailsForSurface(surf, &plain);
  // With fog on, a surface without a detail texture is filed under the gray texture.
  EXPECT_EQ(draw_details.last, tr.grayTexture);
  glState.isFogEnabled = false;
  // Drawing the filed chains sets the field back to -1.
  R_RenderDetails(3);
  EXPECT_EQ(draw_details.last, -1);
}

TEST_F(GlrenderWorldLayers, AnEmptyRangeChangesNoState) {
  BuildStandardWorld();
  SceneFrame();
  draw_details.last = -1;
  // A function other than GL_LEQUAL, so that a pass which set the depth function and restored it
  // to a fixed value would show up.
  pglDepthFunc(GL_GREATER);
  GLint before = 0, after = 0;
  pglGetIntegerv(0x0B74 /* GL_DEPTH_FUNC */, &before);
  R_RenderDetails(2);
  pglGetIntegerv(0x0B74 /* GL_DEPTH_FUNC */, &after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(pglIsEnabled(GL_BLEND));
  EXPECT_FALSE(pglIsEnabled(GL_POLYGON_OFFSET_FILL));
  // Restores the depth function the test started from.
  pglDepthFunc(GL_LEQUAL);
  // The standard world after one frame has no fullbright chains.
  EXPECT_FALSE(R_HasFullbrightChains());
}

}  // namespace
