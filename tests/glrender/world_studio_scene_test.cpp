// Studio entities in a scene: a generated model drawn by the built-in renderer in a
// pass without a world, its pixels and its bones.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/studio/studio_generator.h"
#include "host/world/world_scene.h"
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

// A model file's own frame rate is the server's to hand out too: a looping sequence at the
// largest float, or at a rate that is not a number, still draws (at frame 0 here, where
// the rate is a whole number of cycles or holds the frame), the same as when it is still.
TEST_F(GlrenderStudioScene, ASequenceFrameRateBeyondAnyClockStillDraws) {
  BuildStandardWorld();
  const float rates[] = {10.0f, FLT_MAX, INFINITY, NAN};
  // The model's texels have blue 96 as lit; the still model's count of them and its centre.
  auto model_pixels = [](const host::gl::Picture &p) {
    int count = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (std::abs(p.At(x, y)[2] - 96) <= 2) ++count;
    return count;
  };
  int still_count = 0;
  std::array<uint8_t, 4> still_centre{};
  for (size_t i = 0; i < std::size(rates); ++i) {
    SCOPED_TRACE(rates[i]);
    host::studio::ModelSpec spec = *host::studio::Preset("twobone");
    spec.sequences[3].fps = rates[i];  // "looping", the animation of "decode"
    const std::string path = "models/fast" + std::to_string(i) + ".mdl";
    const std::vector<uint8_t> bytes = host::studio::Write(spec, path).model;
    ASSERT_TRUE(host::Engine().files.Put(path, std::string(bytes.begin(), bytes.end())));
    RunLines({"model " + path, "time 1",
              "world entity 1 " + path +
                  " origin [24 0 60] curstate.sequence 3 curstate.animtime 0 curstate.framerate " +
                  (i == 0 ? "0" : "1e12"),
              "world view 0 0 64 0 0 0 flags 0"});
    const host::gl::Picture &drawn = SceneFrame();
    const std::array<uint8_t, 4> centre = drawn.At(drawn.width / 2, drawn.height / 2);
    if (i == 0) {
      still_count = model_pixels(drawn);
      still_centre = centre;
      EXPECT_GT(still_count, 200) << "the still model covers a patch";
      EXPECT_EQ(centre[2], 96);
    } else {
      EXPECT_EQ(model_pixels(drawn), still_count) << "drawn as when still";
      EXPECT_EQ(centre, still_centre);
    }
    EXPECT_TRUE(TakeErrors().empty());
  }
}

// Tables of 32-bit fields may start between 4-byte boundaries (after a table of 16-bit
// values): such a model submits the vertices the same model with its tables on them
// does, and draws with its shadow and in the debug views of bones, hit boxes and attachments, with no record
// read in place (the sanitizer build stops at any). One whose tables lie at odd offsets
// is refused with one error naming the offset.
TEST_F(GlrenderStudioScene, TablesBetweenFourByteBoundariesAreReadAsAnyOther) {
  BuildStandardWorld();
  struct Submitted {
    unsigned int vertices;
    float sum;  // of every coordinate submitted
  };
  const auto submitted = [&](const std::string &path, const char *view) {
    g_studio.numverts = 0;
    RunLines({"cvar r_studio_drawelements 1", "cvar r_shadows 1", std::string("cvar r_drawentities ") + view,
              "model " + path, "world entity 1 " + path + " origin [24 0 60] angles [0 30 0]",
              "world view 0 0 64 0 0 0 flags 0"});
    SceneFrame();
    Submitted out{g_studio.numverts, 0.0f};
    for (unsigned int v = 0; v < g_studio.numverts; ++v)
      for (int k = 0; k < 3; ++k) out.sum += g_studio.arrayverts[v][k];
    return out;
  };
  for (const char *preset : {"weighted", "twobone", "box", "player"}) {
    SCOPED_TRACE(preset);
    const std::string name = std::string("models/") + preset;
    for (int by : {0, 1, 2}) {
      const std::string path = name + std::to_string(by) + ".mdl";
      const std::vector<uint8_t> bytes =
          host::studio::ShiftTables(host::studio::Write(*host::studio::Preset(preset), path).model, by);
      ASSERT_TRUE(host::Engine().files.Put(path, std::string(bytes.begin(), bytes.end())));
    }
    const Submitted on = submitted(name + "0.mdl", "1");
    const Submitted between = submitted(name + "2.mdl", "1");
    EXPECT_GT(on.vertices, 0u);
    EXPECT_EQ(between.vertices, on.vertices);
    EXPECT_FLOAT_EQ(between.sum, on.sum);
    for (const char *view : {"2", "3", "6"}) submitted(name + "2.mdl", view);

    glrender_test::TakeConsole();
    submitted(name + "1.mdl", "1");
    int said = 0;
    for (const std::string &line : glrender_test::TakeConsole())
      said += line.find(name + "1.mdl refused") != std::string::npos && line.find("odd offset") != std::string::npos;
    EXPECT_EQ(said, 1) << "one error names the odd offset";
  }
  EXPECT_TRUE(TakeErrors().empty());
}

// A placed entity stands where its state says, as the engine leaves it after interpolating:
// the client's studio renderer turns an entity by `curstate.angles`, the renderer's own by
// `angles`, so both must agree or a turned model faces one way for one and another way for
// the other. A `curstate.` field later on the line wins. Each view is a world pass unless
// its line says otherwise.
TEST_F(GlrenderStudioScene, APlacedEntityAndAViewSayAllTheyMean) {
  BuildStandardWorld();
  RunLines({"make model twobone models/box.mdl", "model models/box.mdl",
            "world entity 1 models/box.mdl origin [24 5 60] angles [0 180 0]",
            "world entity 2 models/box.mdl angles [0 90 0] origin [1 2 3] curstate.angles [0 45 0]"});
  const cl_entity_t *turned = host::Entities().Find(1);
  ASSERT_NE(turned, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(turned->curstate.angles[k], turned->angles[k]) << k;
    EXPECT_EQ(turned->curstate.origin[k], turned->origin[k]) << k;
  }
  EXPECT_EQ(turned->curstate.angles[1], 180.0f);
  EXPECT_EQ(host::Entities().Find(2)->curstate.angles[1], 45.0f);
  EXPECT_EQ(host::Entities().Find(2)->angles[1], 90.0f);

  RunLines({"world view 0 0 64 0 0 0 flags 0"});
  EXPECT_EQ(host::world::Scene().view.flags, 0);
  RunLines({"world view 0 0 64 0 0 0"});
  EXPECT_EQ(host::world::Scene().view.flags, VIEWPASS_DRAW_WORLD);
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

// The blob shadow: one black quad of a sprite's first frame through the triangle
// interface's alpha mode, which is reset afterwards; no sprite, no quad.
TEST_F(GlrenderStudioScene, AShadowNeedsALoadedSpriteAndFourCorners) {
  BuildStandardWorld();
  model_t *sprite = gEngfuncs.GetDefaultSprite(REF_CHROME_SPRITE);
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(sprite->type, mod_sprite);
  model_t plain{};
  const int count = gp_cl->nummodels;
  model_t *const kept[2] = {gp_cl->models[count], gp_cl->models[count + 1]};
  gp_cl->models[count] = sprite;
  gp_cl->models[count + 1] = &plain;
  gp_cl->nummodels = count + 2;
  float a[3] = {48, -8, 0}, b[3] = {48, 8, 0}, c[3] = {48, 8, 16}, d[3] = {48, -8, 16};
  struct Case {
    const char *what;
    int index;
    float *corner;
    bool drawn;
  } cases[] = {
      {"a loaded sprite", count, d, true},
      {"a null corner", count, nullptr, false},
      {"a negative index", -1, d, false},
      {"past the model count", count + 2, d, false},
      {"a model that is no sprite", count + 1, d, false},
  };
  for (const Case &k : cases) {
    TriColor4f(0.25f, 0.25f, 0.25f, 0.25f);
    R_StudioRenderShadow(k.index, a, b, c, k.corner);
    EXPECT_EQ(ds.triRGBA[3], k.drawn ? 1.0f : 0.25f) << k.what;
    EXPECT_EQ(ds.triRGBA[0], k.drawn ? 0.0f : 0.25f) << k.what;
    EXPECT_EQ(ds.renderMode, kRenderNormal) << k.what;
  }
  gp_cl->nummodels = count;
  gp_cl->models[count] = kept[0];
  gp_cl->models[count + 1] = kept[1];
}

// The client count the renderer reads follows the engine's, and one client is a single
// player game.
TEST_F(GlrenderStudioScene, TheClientCountDecidesASinglePlayerGame) {
  const int kept = gp_cl->maxclients;
  for (int clients : {1, 8}) {
    RunLines({"maxclients " + std::to_string(clients)});
    EXPECT_EQ(gp_cl->maxclients, clients);
    EXPECT_EQ(gEngfuncs.EngineGetParm(PARM_SINGLEPLAYER_GAME, 0), clients == 1 ? 1 : 0) << clients;
  }
  gp_cl->maxclients = kept;
}

}  // namespace
