// Studio entities in a scene: a generated model drawn by the built-in renderer in a
// pass without a world, its pixels and its bones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "glrender/r_studio.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderStudioScene : public WorldTest {};

TEST_F(GlrenderStudioScene, AGeneratedModelIsDrawnWhereItStands) {
  BuildStandardWorld();
  RunLines({"world view 0 0 64 0 0 0 flags 0"});
  const host::gl::Picture empty = SceneFrame();

  RunLines({"make model twobone models/box.mdl", "model models/box.mdl",
            "world entity 1 models/box.mdl origin [24 0 60] angles [0 0 0]", "world view 0 0 64 0 0 0 flags 0"});
  const host::gl::Picture &drawn = SceneFrame();
  ASSERT_EQ(drawn.rgba.size(), empty.rgba.size());
  // The 8 x 8 strip stands 24 units ahead: it covers a patch around the centre.
  // Every texel of the generated texture has blue 128; lit by ambient 192 it reads
  // 128 x 191 / 255.
  int changed = 0, changed_far = 0, off_blue = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      if (drawn.At(x, y) == empty.At(x, y)) continue;
      ++changed;
      if (std::abs(drawn.At(x, y)[2] - 96) > 2) ++off_blue;
      if (std::abs(x - drawn.width / 2) > 60) ++changed_far;
    }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(off_blue, 0);
  EXPECT_EQ(changed_far, 0);
  EXPECT_TRUE(TakeErrors().empty());
}

// A glow shell is drawn a second time, each vertex pushed out along its smoothed normal
// by renderamt / 128 units (at least 1 / 128), and the entity keeps its renderfx.
TEST_F(GlrenderStudioScene, AGlowShellIsDrawnAgainOutsideTheModel) {
  BuildStandardWorld();
  for (const char *renderamt : {"0", "256"}) {
    SCOPED_TRACE(renderamt);
    RunLines({"cvar r_studio_drawelements 1", "make model twobone models/box.mdl", "model models/box.mdl",
              std::string("world entity 1 models/box.mdl origin [24 0 60] curstate.renderfx 19 curstate.renderamt ") +
                  renderamt,
              "world view 0 0 64 0 0 0 flags 0"});
    SceneFrame();
    const float shell = std::atof(renderamt) > 0 ? 2.0f : 1.0f / 128.0f;
    // The last submission is the shell's: the strip's four vertices in file order.
    ASSERT_EQ(g_studio.numverts, 4u);
    for (int v = 0; v < 4; ++v) {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(g_studio.arrayverts[v][k], g_studio.verts[v][k] + g_studio.norms[v][k] * shell, 1e-4f)
            << "vertex " << v << " axis " << k;
      float moved = 0;
      for (int k = 0; k < 3; ++k) moved += std::abs(g_studio.arrayverts[v][k] - g_studio.verts[v][k]);
      EXPECT_GE(moved, 1.0f / 128.0f - 1e-6f) << "vertex " << v;
    }
    ASSERT_NE(host::Entities().Find(1), nullptr);
    EXPECT_EQ(host::Entities().Find(1)->curstate.renderfx, kRenderFxGlowShell);
  }
  EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
