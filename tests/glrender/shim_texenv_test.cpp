// Unit 1's texture environment through the immediate-mode emulation: GL_ADD adds unit 1's
// colour (and multiplies alpha) as fixed-function GL does, every other mode multiplies,
// and a change of mode is a change of state for 2D batches.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/glrender/shim_support.h"

namespace {

using shim_test::Rgba;
using shim_test::ShimTest;

class ShimTexEnv : public ShimTest {
 protected:
  // A 2 x 2 texture of one colour, sampled without filtering.
  unsigned Solid(const char *name, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> texels;
    for (int i = 0; i < 4; ++i) texels.insert(texels.end(), {r, g, b, a});
    return static_cast<unsigned>(Ref().GL_CreateTexture(
        name, 2, 2, texels.data(), static_cast<texFlags_t>(TF_NEAREST | TF_NOMIPMAP | TF_HAS_ALPHA)));
  }

  // Grey 100 on unit 0 and (60, 30, 0, 128) on unit 1.
  void BindLayers() {
    const unsigned base = Solid("test/texenv_base", 100, 100, 100, 255);
    const unsigned layer = Solid("test/texenv_layer", 60, 30, 0, 128);
    ASSERT_NE(0u, base);
    ASSERT_NE(0u, layer);
    Ref().GL_Bind(0, base);
    Ref().GL_Bind(1, layer);
  }

  // A quad from x0 to x1 (clip coordinates) over the whole height, both coordinate sets.
  static void TwoUnitQuad(float x0, float x1) {
    pglColor4f(1, 1, 1, 1);
    pglBegin(GL_QUADS);
    const float corners[4][2] = {{x0, -1}, {x1, -1}, {x1, 1}, {x0, 1}};
    for (const auto &c : corners) {
      pglMultiTexCoord2f(GL_TEXTURE0, 0.5f, 0.5f);
      pglMultiTexCoord2f(GL_TEXTURE1, 0.5f, 0.5f);
      pglVertex2f(c[0], c[1]);
    }
    pglEnd();
  }

  static void Unit1Mode(GLenum mode) {
    pglActiveTextureARB(GL_TEXTURE1);
    pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
    pglActiveTextureARB(GL_TEXTURE0);
  }

  static void ExpectNear(const Rgba &want, const Rgba &got, const char *what) {
    EXPECT_NEAR(want.r, got.r, 2) << what << " " << got;
    EXPECT_NEAR(want.g, got.g, 2) << what << " " << got;
    EXPECT_NEAR(want.b, got.b, 2) << what << " " << got;
  }
};

// 100 x 60 / 255 = 23.5; 100 + 60 = 160. Alpha under GL_ADD is multiplied (blended over
// black with the source alpha, 160 x 128 / 255 = 80).
TEST_F(ShimTexEnv, AddAddsUnit1AndOtherModesMultiply) {
  ASSERT_TRUE(Start());
  BindLayers();
  struct Case {
    GLenum mode;
    Rgba want;
    const char *name;
  };
  const Case cases[] = {
      {GL_MODULATE, {24, 12, 0, 0}, "GL_MODULATE"},
      {GL_ADD, {160, 130, 100, 0}, "GL_ADD"},
      {GL_COMBINE, {24, 12, 0, 0}, "GL_COMBINE"},
      {GL_REPLACE, {24, 12, 0, 0}, "GL_REPLACE (drawn as before)"},
  };
  for (const Case &c : cases) {
    Clear();
    Unit1Mode(c.mode);
    TwoUnitQuad(-1, 1);
    ExpectNear(c.want, Pixel(16, 16), c.name);
  }

  // The alpha of GL_ADD is the product of both units'.
  Clear();
  Unit1Mode(GL_ADD);
  pglEnable(GL_BLEND);
  pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  TwoUnitQuad(-1, 1);
  pglDisable(GL_BLEND);
  ExpectNear({80, 65, 50, 0}, Pixel(16, 16), "GL_ADD blended by its alpha");

  // GL_ADD set on unit 0 leaves unit 1 multiplying.
  Unit1Mode(GL_MODULATE);
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  Clear();
  TwoUnitQuad(-1, 1);
  ExpectNear({24, 12, 0, 0}, Pixel(16, 16), "GL_ADD on unit 0");
  EXPECT_EQ(static_cast<GLenum>(GL_MODULATE), GL2_Context().state.tex1_env);
}

// Two quads of one 2D stretch under different unit-1 modes: the first is drawn under its
// own mode, and the change counts as a change of state.
TEST_F(ShimTexEnv, ModeChangeEndsA2DBatch) {
  ASSERT_TRUE(Start());
  BindLayers();
  Clear();
  Unit1Mode(GL_MODULATE);
  GL2_SetBatching(true);
  const uint64_t changes = GL2_Context().stats.state_changes;
  TwoUnitQuad(-1, 0);
  Unit1Mode(GL_MODULATE);  // no change: the batch goes on
  TwoUnitQuad(-1, 0);
  EXPECT_EQ(changes, GL2_Context().stats.state_changes);
  Unit1Mode(GL_ADD);
  TwoUnitQuad(0, 1);
  GL2_SetBatching(false);
  ExpectNear({24, 12, 0, 0}, Pixel(8, 16), "left quad, drawn under GL_MODULATE");
  ExpectNear({160, 130, 100, 0}, Pixel(24, 16), "right quad, drawn under GL_ADD");
  EXPECT_EQ(changes + 1, GL2_Context().stats.state_changes);
  Unit1Mode(GL_MODULATE);
}

}  // namespace
