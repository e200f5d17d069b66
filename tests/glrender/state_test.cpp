// The GL state backend on a real context: redundant calls skipped, bad units and
// numbers reported without touching anything, render modes, the polygon-offset stack.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "glrender/gl_state.h"
#include "glrender/gl_texture.h"
#include "host/core/engine.h"
#include "tests/glrender/support/gl_fixture.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::Es2Profile;
using glrender_test::GLRendererTest;
using glrender_test::TakeConsole;

// GL calls seen on their way to the driver.
std::vector<std::pair<GLenum, GLuint>> g_binds;
std::vector<GLenum> g_activeUnits;
std::vector<std::pair<float, float>> g_offsets;
decltype(pglBindTexture) g_realBindTexture;
decltype(pglActiveTextureARB) g_realActiveTexture;
decltype(pglPolygonOffset) g_realPolygonOffset;

void APIENTRY SpyBindTexture(GLenum target, GLuint name) {
  g_binds.emplace_back(target, name);
  // Only the 2D binds go on: the others are names made up for the test.
  if (target == GL_TEXTURE_2D) g_realBindTexture(target, name);
}
void APIENTRY SpyActiveTexture(GLenum unit) {
  g_activeUnits.push_back(unit);
  g_realActiveTexture(unit);
}
void APIENTRY SpyPolygonOffset(GLfloat factor, GLfloat units) {
  g_offsets.emplace_back(factor, units);
  g_realPolygonOffset(factor, units);
}

// Texture slots the tests fill by hand, so that the backend has records to bind.
constexpr int kTexA = 4000, kTexB = 4001, kTexArray = 4002;

class GLState : public GLRendererTest {
 protected:
  void SetUp() override {
    host::Engine().cvars.Get("developer", "1", 0, "");
    host::Engine().cvars.Set("developer", "1");
    GLRendererTest::SetUp();
    if (HasFatalFailure()) return;

    pglGenTextures(2, names_);
    for (GLuint name : names_) {
      pglBindTexture(GL_TEXTURE_2D, name);
      const GLubyte texel[4] = {255, 255, 255, 255};
      pglTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    Fill(kTexA, "state_a", names_[0], GL_TEXTURE_2D);
    Fill(kTexB, "state_b", names_[1], GL_TEXTURE_2D);
    Fill(kTexArray, "state_array", 0x7777, GL_TEXTURE_2D_ARRAY);
    saved_default_ = tr.defaultTexture;
    tr.defaultTexture = kTexB;

    // Nothing bound or selected yet, as the cache knows it.
    GL_SelectTexture(0);
    GL_CleanUpTextureUnits(0);

    g_realBindTexture = pglBindTexture;
    g_realActiveTexture = pglActiveTextureARB;
    g_realPolygonOffset = pglPolygonOffset;
    pglBindTexture = SpyBindTexture;
    pglActiveTextureARB = SpyActiveTexture;
    pglPolygonOffset = SpyPolygonOffset;
    g_binds.clear();
    g_activeUnits.clear();
    g_offsets.clear();
    TakeConsole();
  }

  void TearDown() override {
    if (g_realBindTexture != nullptr) {
      pglBindTexture = g_realBindTexture;
      pglActiveTextureARB = g_realActiveTexture;
      pglPolygonOffset = g_realPolygonOffset;
      GL_SelectTexture(0);
      GL_CleanUpTextureUnits(0);
      tr.defaultTexture = saved_default_;
      for (int slot : {kTexA, kTexB, kTexArray}) std::memset(&gl_textures[slot], 0, sizeof(gl_textures[slot]));
      pglDeleteTextures(2, names_);
    }
    GLRendererTest::TearDown();
  }

  static void Fill(int slot, const char *name, GLuint glname, GLenum target) {
    gl_texture_t &t = gl_textures[slot];
    std::memset(&t, 0, sizeof(t));
    std::snprintf(t.name, sizeof(t.name), "%s", name);
    t.texnum = glname;
    t.target = target;
    t.width = t.height = t.depth = 1;
  }

  GLuint names_[2] = {};
  int saved_default_ = 0;
};

TEST_F(GLState, BindSkipsRepeatsAndFallsBackToTheDefault) {
  GL_Bind(0, kTexA);
  GL_Bind(0, kTexA);
  ASSERT_EQ(1u, g_binds.size());
  EXPECT_EQ(names_[0], g_binds[0].second);
  EXPECT_EQ(kTexA, glState.currentTexturesIndex[0]);
  EXPECT_TRUE(TakeConsole().empty());

  // Number 0 binds the default texture without a word.
  GL_Bind(0, 0);
  EXPECT_TRUE(TakeConsole().empty());
  ASSERT_EQ(2u, g_binds.size());
  EXPECT_EQ(names_[1], g_binds[1].second);
  EXPECT_EQ(kTexB, glState.currentTexturesIndex[0]);

  // A number past the table is reported, and the default bound instead.
  GL_Bind(0, kTexA);
  GL_Bind(0, 9000);
  EXPECT_TRUE(ConsoleHas("^1Error: ^7GL_Bind: invalid texturenum 9000"));
  ASSERT_EQ(4u, g_binds.size());
  EXPECT_EQ(names_[1], g_binds[3].second);
  EXPECT_EQ(kTexB, glState.currentTexturesIndex[0]);
}

TEST_F(GLState, UnitsAreSelectedOnlyWhenTheyExist) {
  // An array texture enables 2D on its unit and binds as an array.
  GL_Bind(0, kTexArray);
  EXPECT_EQ(static_cast<GLuint>(GL_TEXTURE_2D), glState.currentTextureTargets[0]);
  ASSERT_EQ(1u, g_binds.size());
  EXPECT_EQ(static_cast<GLenum>(GL_TEXTURE_2D_ARRAY), g_binds[0].first);
  while (pglGetError() != GL_NO_ERROR) {
  }

  GL_SelectTexture(32);
  EXPECT_TRUE(ConsoleHas("^1Error: ^7GL_SelectTexture: bad tmu state 32"));
  EXPECT_EQ(0, glState.activeTMU);
  // A unit past the cache's table binds nothing and writes nowhere.
  g_binds.clear();
  GL_Bind(40, kTexA);
  GL_Bind(-5, kTexA);
  EXPECT_TRUE(g_binds.empty());
  EXPECT_EQ(0, glState.activeTMU);

  if (!GL_Support(GL_ARB_MULTITEXTURE)) return;
  // The active unit: bound there without selecting anything.
  GL_SelectTexture(1);
  ASSERT_EQ(1, glState.activeTMU);
  g_activeUnits.clear();
  GL_Bind(GL_KEEP_UNIT, kTexA);
  EXPECT_TRUE(g_activeUnits.empty());
  EXPECT_EQ(kTexA, glState.currentTexturesIndex[1]);
}

TEST_F(GLState, RenderModesSetBlendFogAndAlphaTest) {
  struct Case {
    int mode;
    GLboolean blend;
  };
  for (const Case c : {Case{kRenderTransColor, GL_TRUE}, Case{kRenderTransTexture, GL_TRUE}, Case{kRenderGlow, GL_TRUE},
                       Case{kRenderTransAlpha, GL_FALSE}, Case{kRenderMultiply, GL_TRUE}, Case{kRenderNormal, GL_FALSE},
                       Case{77, GL_FALSE}}) {
    GL_SetRenderMode(c.mode);
    EXPECT_EQ(c.blend, pglIsEnabled(GL_BLEND)) << "mode " << c.mode;
  }
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());

  // Additive drawing leaves the scene's fog out; the normal mode brings it back.
  glState.isFogEnabled = 1;
  pglEnable(GL_FOG);
  GL_SetRenderMode(kRenderTransAdd);
  EXPECT_EQ(GL_FALSE, pglIsEnabled(GL_FOG));
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_BLEND));
  GL_SetRenderMode(kRenderNormal);
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_FOG));
  EXPECT_EQ(GL_FALSE, pglIsEnabled(GL_BLEND));
  glState.isFogEnabled = 0;
  pglDisable(GL_FOG);
}

TEST_F(GLState, PolygonOffsetStackHoldsTwo) {
  GL_PushPolygonOffset(-1.0f, -2.0f);
  GL_PushPolygonOffset(-3.0f, -4.0f);
  EXPECT_TRUE(TakeConsole().empty());
  GL_PushPolygonOffset(-5.0f, -6.0f);
  EXPECT_TRUE(ConsoleHas("GL_PushPolygonOffset: overflow"));
  EXPECT_EQ(2, glState.num_polyoffsets);
  ASSERT_EQ(2u, g_offsets.size());
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_POLYGON_OFFSET_FILL));

  GL_PopPolygonOffset();
  ASSERT_EQ(3u, g_offsets.size());
  EXPECT_EQ(std::make_pair(-1.0f, -2.0f), g_offsets[2]);
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_POLYGON_OFFSET_FILL));
  GL_PopPolygonOffset();
  EXPECT_EQ(GL_FALSE, pglIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_EQ(0, glState.num_polyoffsets);

  TakeConsole();
  GL_PopPolygonOffset();
  EXPECT_TRUE(ConsoleHas("GL_PopPolygonOffset: underflow"));
  EXPECT_EQ(0, glState.num_polyoffsets);
}

TEST_F(GLState, MatricesCullingAndCoordinateGeneration) {
  matrix4x4 m;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) m[row][column] = static_cast<float>(row * 4 + column);
  pglMatrixMode(GL_MODELVIEW);
  GL_LoadMatrix(m);
  GLfloat out[16];
  pglGetFloatv(GL_MODELVIEW_MATRIX, out);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_EQ(m[row][column], out[column * 4 + row]);
  pglLoadIdentity();

  GL_Cull(GL_BACK);
  EXPECT_EQ(GL_BACK, glState.faceCull);
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_CULL_FACE));
  GL_Cull(0);
  EXPECT_EQ(0, glState.faceCull);
  EXPECT_EQ(GL_FALSE, pglIsEnabled(GL_CULL_FACE));

  // ES has no coordinate generation: the request is dropped without a GL error.
  while (pglGetError() != GL_NO_ERROR) {
  }
  GL_TexGen(GL_S, GL_SPHERE_MAP);
  EXPECT_EQ(0, glState.genSTEnabled[0]);
  GL_TexGen(GL_S, 0);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());

  // A null texture matrix is a failed check, and changes nothing.

  host::Engine().errors.Clear();
  GL_LoadTexMatrixExt(nullptr);
  ASSERT_EQ(1u, host::Engine().errors.Messages().size());
  EXPECT_NE(std::string::npos, host::Engine().errors.Messages()[0].find("assert failed at"));
  EXPECT_EQ(GL_TRUE, glState.texIdentityMatrix[glState.activeTMU]);
}

TEST_F(GLState, CleanUpForgetsEveryUnitDownToTheLast) {
  if (!GL_Support(GL_ARB_MULTITEXTURE)) GTEST_SKIP() << "one texture unit";
  GL_Bind(0, kTexA);
  GL_Bind(1, kTexB);
  GL_SetTexCoordArrayMode(GL_TEXTURE_COORD_ARRAY);
  GL_LoadTexMatrixExt(std::vector<float>(16, 0.5f).data());
  ASSERT_EQ(1, glState.activeTMU);
  GL_CleanUpTextureUnits(0);
  EXPECT_EQ(0, glState.activeTMU);
  for (int unit : {0, 1}) {
    EXPECT_EQ(0u, glState.currentTextureTargets[unit]) << "unit " << unit;
    EXPECT_EQ(-1, glState.currentTextures[unit]) << "unit " << unit;
    EXPECT_EQ(0, glState.texCoordArrayMode[unit]) << "unit " << unit;
    EXPECT_EQ(GL_TRUE, glState.texIdentityMatrix[unit]) << "unit " << unit;
  }
  // Forgotten, so the next bind reaches the GL again.
  g_binds.clear();
  GL_Bind(0, kTexA);
  EXPECT_EQ(1u, g_binds.size());
}

}  // namespace
