// The planar shadow of a studio model: the submodel just drawn, flattened onto the ground
// below it in half-transparent black, unless the variable, the render mode, the model or
// the entity says no shadow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "glrender/gl_stats.h"
#include "glrender/r_studio.h"
#include "host/entities/entities.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

class GlrenderStudioShadow : public WorldTest {};

// Pixels of the floor that the frame shows at about half their brightness without the model.
int DarkenedByHalf(const host::gl::Picture &drawn, const host::gl::Picture &empty) {
  int count = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const auto was = empty.At(x, y), now = drawn.At(x, y);
      bool half = was[0] > 40;
      for (int k = 0; k < 3; ++k) half = half && std::abs(2 * now[k] - was[k]) <= 4;
      if (half) ++count;
    }
  return count;
}

// A flat model 20 units above the lit floor, seen from above and aside so that the model
// and the ground under it fall on different pixels.
TEST_F(GlrenderStudioShadow, AModelDarkensTheFloorBelowItByHalf) {
  BuildStandardWorld();
  const std::string view = "world view 0 0 64 65 0 0";
  RunLines({"make model twobone models/box.mdl", "model models/box.mdl", view});
  const host::gl::Picture empty = SceneFrame();
  struct Case {
    const char *what;
    const char *shadows;
    const char *entity;  // fields after the place
    int model_flags;
    bool shadow;
  } cases[] = {
      {"r_shadows 1", "1", "", 0, true},
      {"r_shadows 0", "0", "", 0, false},
      {"additive", "1", " curstate.rendermode 5 curstate.renderamt 255", 0, false},
      {"a model without shadow", "1", "", 0x100, false},
      {"an entity without shadow", "1", " curstate.effects 268435456", 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RunLines({std::string("cvar r_shadows ") + c.shadows,
              std::string("world entity 1 models/box.mdl origin [24 0 20] angles [-90 0 0]") + c.entity});
    model_t *model = host::Entities().Find(1)->model;
    ASSERT_NE(model, nullptr);
    const int kept = model->flags;
    model->flags |= c.model_flags;
    RunLines({view});
    const host::gl::Picture &drawn = SceneFrame();
    model->flags = kept;
    ASSERT_EQ(drawn.rgba.size(), empty.rgba.size());
    if (c.shadow)
      EXPECT_GT(DarkenedByHalf(drawn, empty), 100);
    else
      EXPECT_EQ(DarkenedByHalf(drawn, empty), 0);
  }
  RunLines({"cvar r_shadows 0"});
  EXPECT_TRUE(TakeErrors().empty());
}

// The shadow's triangles count with the model's.
TEST_F(GlrenderStudioShadow, TheShadowsTrianglesAreCounted) {
  BuildStandardWorld();
  RunLines({"make model twobone models/box.mdl", "model models/box.mdl",
            "world entity 1 models/box.mdl origin [24 0 20] angles [-90 0 0]"});
  unsigned int polys[2];
  for (int shadows : {0, 1}) {
    RunLines({"cvar r_shadows " + std::to_string(shadows), "world view 0 0 64 65 0 0"});
    r_stats.c_studio_polys = 0;
    SceneFrame();
    polys[shadows] = r_stats.c_studio_polys;
  }
  RunLines({"cvar r_shadows 0"});
  EXPECT_GT(polys[0], 0u);
  EXPECT_EQ(polys[1], 2 * polys[0]);
}

}  // namespace
