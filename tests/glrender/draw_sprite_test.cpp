// The triangle interface's sprite texture: which models and frames bind a picture, and
// which texture ends up on unit 0. The engine's frame lookup is a fake that answers one
// frame record the test sets up.
#include <gtest/gtest.h>

#include "engine/model.h"
#include "glrender/gl_texture.h"
#include "glrender/gl_triapi.h"
#include "glrender/r_entries.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::GLRendererTest;

// What the fake engine answers and what it was asked.
struct FakeSpriteFrames {
  mspriteframe_t frame{};
  bool answer = true;  // false = the engine has no frame
  int calls = 0;
  const model_t *model = nullptr;
  int number = -1;
  float yaw = -1.0f;
};
FakeSpriteFrames g_frames;

mspriteframe_t *FakeGetSpriteFrame(const model_t *model, int frame, float yaw) {
  ++g_frames.calls;
  g_frames.model = model;
  g_frames.number = frame;
  g_frames.yaw = yaw;
  return g_frames.answer ? &g_frames.frame : nullptr;
}

class GlrenderSpriteTexture : public GLRendererTest {
 protected:
  void SetUp() override {
    GLRendererTest::SetUp();
    ASSERT_TRUE(init_);
    g_frames = FakeSpriteFrames{};
    engine_get_sprite_frame_ = gEngfuncs.R_GetSpriteFrame;
    gEngfuncs.R_GetSpriteFrame = FakeGetSpriteFrame;
    sprite_.type = mod_sprite;
    sprite_.cache.data = &sprite_data_;
  }
  void TearDown() override {
    gEngfuncs.R_GetSpriteFrame = engine_get_sprite_frame_;
    GLRendererTest::TearDown();
  }

  // Leaves the white texture on unit 0 and, where there is one, unit 1 active, so that
  // a bind shows both in the texture and in the unit.
  void ResetBinding() {
    Ref().GL_Bind(0, static_cast<unsigned int>(tr.whiteTexture));
    if (glConfig.max_texture_units > 1) GL_SelectTexture(1);
  }
  static GLint GLName(int texnum) { return static_cast<GLint>(R_GetTexture(texnum)->texnum); }

  decltype(ref_api_t::R_GetSpriteFrame) engine_get_sprite_frame_ = nullptr;
  model_t sprite_{};
  int sprite_data_ = 0;  // stands for the engine's loaded sprite
};

TEST_F(GlrenderSpriteTexture, OnlyALoadedSpriteWithAPictureBindsAnything) {
  struct Case {
    const char *what;
    modtype_t type;
    bool loaded;
    bool engine_has_frame;
    int texnum;
    bool asks_engine;
  };
  const Case cases[] = {
      {"studio model", mod_studio, true, true, 5, false},
      {"brush model", mod_brush, true, true, 5, false},
      {"sprite without data", mod_sprite, false, true, 5, false},
      {"frame with texture 0", mod_sprite, true, true, 0, true},
      {"no frame from the engine", mod_sprite, true, false, 5, true},
  };
  for (const Case &c : cases) {
    g_frames = FakeSpriteFrames{};
    g_frames.answer = c.engine_has_frame;
    g_frames.frame.gl_texturenum = c.texnum;
    model_t model{};
    model.type = c.type;
    model.cache.data = c.loaded ? &sprite_data_ : nullptr;
    ResetBinding();
    const int unit = glState.activeTMU;

    EXPECT_FALSE(TriSpriteTexture(&model, 2)) << c.what;
    EXPECT_EQ(c.asks_engine ? 1 : 0, g_frames.calls) << c.what;
    EXPECT_EQ(unit, glState.activeTMU) << c.what << ": the active unit stays";
    EXPECT_EQ(GLName(tr.whiteTexture), glState.currentTextures[0]) << c.what << ": unit 0 keeps its texture";
  }
  EXPECT_FALSE(TriSpriteTexture(nullptr, 0)) << "no model";
}

TEST_F(GlrenderSpriteTexture, AValidNumberIsBoundOnUnitZero) {
  const int texnum = Ref().GL_CreateTexture("sprite frame", 2, 2, nullptr, TF_NOMIPMAP);
  ASSERT_NE(0, texnum);
  g_frames.frame.gl_texturenum = texnum;
  ResetBinding();

  EXPECT_TRUE(TriSpriteTexture(&sprite_, 3));
  EXPECT_EQ(1, g_frames.calls);
  EXPECT_EQ(&sprite_, g_frames.model);
  EXPECT_EQ(3, g_frames.number) << "the frame goes to the engine as given";
  EXPECT_EQ(0.0f, g_frames.yaw) << "the frame is chosen without a view direction";
  EXPECT_EQ(0, glState.activeTMU);
  EXPECT_EQ(GLName(texnum), glState.currentTextures[0]);
}

TEST_F(GlrenderSpriteTexture, ANumberOutsideTheTableBindsTheDefaultTexture) {
  ASSERT_NE(tr.defaultTexture, tr.whiteTexture);
  for (const int texnum : {MAX_TEXTURES, MAX_TEXTURES + 100, -1, -70000}) {
    g_frames.frame.gl_texturenum = texnum;
    ResetBinding();
    EXPECT_TRUE(TriSpriteTexture(&sprite_, 0)) << texnum;
    EXPECT_EQ(0, glState.activeTMU) << texnum;
    EXPECT_EQ(GLName(tr.defaultTexture), glState.currentTextures[0]) << texnum;
  }
}

}  // namespace
