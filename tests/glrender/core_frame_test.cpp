// Frames and the small entries: frame begin and end around the swap, the parameter
// queries that need no texture, and a video restart that draws again.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "glrender/r_local.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;
using host::Engine;

class GlrenderFrame : public GLRendererTest {
 protected:
  bool BindOnSetUp() const override { return false; }
  // glClear recording is switched on before the base SetUp, so calls made while binding are
  // recorded as well.
  void SetUp() override {
    host::gl::RecordCalls({"glClear"});
    GLRendererTest::SetUp();
    ASSERT_TRUE(Bind());
  }
};

TEST_F(GlrenderFrame, BeginClearsOnlyWhenAskedAndNotDuringCinematics) {
  struct Case {
    const char *gl_clear;
    qboolean clear_scene;
    int connection;
    size_t clears;
  };
  // glClear runs exactly once only when gl_clear is "1", clearScene is true and the connection is
  // not cinematic; each case drops one of these conditions.
  const Case cases[] = {
      {"1", true, ca_active, 1},
      {"1", false, ca_active, 0},
      {"0", true, ca_active, 0},
      {"1", true, ca_cinematic, 0},
  };
  for (const Case &c : cases) {
    Engine().cvars.Set("gl_clear", c.gl_clear);
    host::gl::SetConnectionState(c.connection);
    // The count is reset for each case, so each case counts only the clears of its own frame.
    host::gl::ResetRecordedCalls();
    Ref().R_BeginFrame(c.clear_scene);
    EXPECT_EQ(c.clears, host::gl::RecordedCalls("glClear"))
        << "gl_clear " << c.gl_clear << ", clearScene " << c.clear_scene << ", state " << c.connection;
    Ref().R_EndFrame();
  }
}

TEST_F(GlrenderFrame, EndSwapsTheWindowSizedPicture) {
  // Each begin/end pair swaps exactly once, and the swapped picture has the size Bind gave the
  // window, 64 by 48.
  const size_t before = host::gl::SwapCount();
  Ref().R_BeginFrame(true);
  Ref().R_EndFrame();
  EXPECT_EQ(before + 1, host::gl::SwapCount());
  EXPECT_EQ(64, host::gl::LastFrame().width);
  EXPECT_EQ(48, host::gl::LastFrame().height);
  EXPECT_FALSE(glConfig.softwareGammaUpdate);
}

TEST_F(GlrenderFrame, ParametersWithoutTextures) {
  // Lightmap page p is given texture number 1000 + p. Asking for page 300 answers 1255 and page -4
  // answers 1000, so the page is held to the valid range at both ends.
  for (int page = 0; page < MAX_LIGHTMAPS; ++page) tr.lightmapTextures[page] = 1000 + page;
  EXPECT_EQ(1255, Ref().RefGetParm(PARM_TEX_LIGHTMAP, 300));
  EXPECT_EQ(1000, Ref().RefGetParm(PARM_TEX_LIGHTMAP, -4));
  EXPECT_EQ(CONTEXT_TYPE_GLES_2_X, Ref().RefGetParm(PARM_GL_CONTEXT_TYPE, 0));
  EXPECT_EQ(GLES_WRAPPER_NONE, Ref().RefGetParm(PARM_GLES_WRAPPER, 0));
  EXPECT_EQ(1, Ref().RefGetParm(PARM_STENCIL_ACTIVE, 0));

  // What the renderer does not answer goes to the engine unchanged.
  host::gl::SetConnectionState(ca_validate);
  EXPECT_EQ(ca_validate, Ref().RefGetParm(PARM_CONNSTATE, 0));
  Engine().calls.Clear();
  Ref().RefGetParm(12, 7);
  EXPECT_TRUE(Engine().calls.Called("EngineGetParm"));

  // A sky side out of range is a failed check, and answers nothing.
  Engine().errors.Clear();
  // Side 6 is past the sky's last side: the check reports one "assert failed at" error and 0 is
  // returned.
  EXPECT_EQ(0, Ref().RefGetParm(PARM_TEX_SKYBOX, 6));
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos, Engine().errors.Messages()[0].find("assert failed at"));
}

TEST_F(GlrenderFrame, TextureFilteringAndMemoryQueries) {
  struct Case {
    const char *name;
    int flags;
    const char *texture_nearest;
    const char *lightmap_nearest;
    intptr_t linear;
  };
  // Mipmapped textures follow gl_texture_nearest and atlas pages follow gl_lightmap_nearest. A
  // no-mip font stays linear even with gl_texture_nearest "1" unless TF_ALLOW_NEAREST is set, and
  // TF_NEAREST is never linear.
  const Case cases[] = {
      {"mipmapped", TF_COLORMAP, "0", "1", 1},
      {"mipmapped", TF_COLORMAP, "1", "0", 0},
      {"lightmap", TF_ATLAS_PAGE | TF_NOMIPMAP, "1", "0", 1},
      {"lightmap", TF_ATLAS_PAGE | TF_NOMIPMAP, "0", "1", 0},
      {"font", TF_NOMIPMAP, "1", "1", 1},
      {"font_nearest_allowed", TF_NOMIPMAP | TF_ALLOW_NEAREST, "1", "0", 0},
      {"nearest", TF_NEAREST, "0", "0", 0},
  };
  const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
  for (const Case &c : cases) {
    const int texnum = Ref().GL_CreateTexture(c.name, 8, 8, pixels.data(), static_cast<texFlags_t>(c.flags));
    ASSERT_NE(0, texnum) << c.name;
    Engine().cvars.Set("gl_texture_nearest", c.texture_nearest);
    Engine().cvars.Set("gl_lightmap_nearest", c.lightmap_nearest);
    EXPECT_EQ(c.linear, Ref().RefGetParm(PARM_TEX_FILTERING, texnum))
        << c.name << " with gl_texture_nearest " << c.texture_nearest << ", gl_lightmap_nearest " << c.lightmap_nearest;
  }
  EXPECT_EQ(8, Ref().RefGetParm(PARM_TEX_WIDTH, Ref().GL_FindTexture("font")));

  // Only "*unused*" left: no GL storage at all.
  for (int i = 1; i < MAX_TEXTURES; ++i) {
    if (Ref().RefGetParm(PARM_TEX_TEXNUM, i) != 0) Ref().GL_FreeTexture(static_cast<unsigned int>(i));
  }
  EXPECT_EQ(0, Ref().RefGetParm(PARM_TEX_MEMORY, 0));

  // A number out of range is reported and slot 0 answers.
  Engine().errors.Clear();
  // 9000 is at or past the limit of 8192, so the error is reported and the name of slot 0 is
  // returned.
  EXPECT_STREQ("*unused*", Ref().GL_TextureName(9000));
  ASSERT_EQ(1u, Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos,
            Engine().errors.Messages()[0].find("R_GetTexture: texnum (9000) >= MAX_TEXTURES (8192)"));
}

TEST_F(GlrenderFrame, EntityListTransformSkyAndRenderApiEntriesKeepWhatTheyAreGiven) {
  // tr's own address stands in as an entity list; it is only stored and compared.
  cl_entity_t *entities = reinterpret_cast<cl_entity_t *>(&tr);  // never read through
  Ref().R_ProcessEntData(true, entities, 10);
  EXPECT_EQ(entities, tr.entities);
  EXPECT_EQ(10u, tr.max_entities);
  // A solid count set by hand must be zeroed by a release call, along with the list pointer and
  // its size.
  tr.draw_list->num_solid_entities = 3;
  Ref().R_ProcessEntData(false, entities, 10);
  EXPECT_EQ(nullptr, tr.entities);
  EXPECT_EQ(0u, tr.max_entities);
  EXPECT_EQ(0u, tr.draw_list->num_solid_entities);

  EXPECT_TRUE(Ref().R_SetDisplayTransform(REF_ROTATE_CW, 3, 4, 2.0f, 2.0f));
  EXPECT_EQ(REF_ROTATE_CW, tr.rotation);
  EXPECT_EQ(3, tr.offset_x);
  EXPECT_EQ(4, tr.offset_y);

  Ref().R_SetSkyCloudsTextures(5, 6);
  EXPECT_EQ(5, tr.solidskyTexture);
  EXPECT_EQ(6, tr.alphaskyTexture);

  render_api_t api{};
  // Slots the engine already filled keep their values; only empty entries such as
  // GL_GetProcAddress are filled, and that one resolves glClear.
  api.RenderGetParm = reinterpret_cast<intptr_t (*)(int, int)>(0x10);
  api.GL_Bind = reinterpret_cast<void (*)(int, unsigned int)>(0x20);
  Ref().R_FillRenderAPI(&api);
  EXPECT_EQ(reinterpret_cast<intptr_t (*)(int, int)>(0x10), api.RenderGetParm) << "the engine's entry is kept";
  EXPECT_EQ(reinterpret_cast<void (*)(int, unsigned int)>(0x20), api.GL_Bind) << "the engine's entry is kept";
  EXPECT_NE(nullptr, api.GL_GetProcAddress);
  EXPECT_EQ(api.GL_GetProcAddress("glClear") != nullptr, true);

  // The triangle table is filled only in part: the texture-coordinate and fog entries are set, and
  // entries like Begin stay null.
  triangleapi_t tri{};
  Ref().R_FillTriAPI(&tri);
  EXPECT_NE(nullptr, tri.TexCoord2f);
  EXPECT_NE(nullptr, tri.FogParams);
  EXPECT_EQ(nullptr, tri.Begin) << "the engine's entries are left alone";
}

// A full-window red quad, read back from the swapped picture.
std::array<uint8_t, 4> RedQuadCentre(const ref_interface_t &ref) {
  ref.R_BeginFrame(true);
  ref.FillRGBA(kRenderTransTexture, 0, 0, 64, 48, 255, 0, 0, 255);
  ref.R_EndFrame();
  return host::gl::LastFrame().At(32, 24);
}

TEST_F(GlrenderFrame, AVideoRestartDrawsAgainAndLeavesNothingInThePools) {
  const std::array<uint8_t, 4> red = {255, 0, 0, 255};
  EXPECT_EQ(red, RedQuadCentre(Ref()));

  Ref().R_Shutdown();
  for (const auto &pool : Engine().pools.Pools()) EXPECT_NE("Render Zone", pool.name) << "pool left behind";
  EXPECT_FALSE(host::gl::VideoOpen());

  ASSERT_TRUE(Ref().R_Init());
  // The special textures are created again after the restart, before the second red quad is drawn
  // and read back.
  host::gl::CreateSpecialTextures();
  EXPECT_EQ(red, RedQuadCentre(Ref()));
}

}  // namespace
