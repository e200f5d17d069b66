// Drawing through the immediate-mode emulation on the system's driver: what reaches the
// pixels in every buffer mode, how batches become draw calls, per-vertex attributes as
// fixed-function GL gives them, fog, client arrays and texture uploads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/glrender/shim_support.h"

namespace {

using glrender_test::ConsoleHas;
using glrender_test::Es2Profile;
using glrender_test::TakeConsole;
using shim_test::Rgba;
using shim_test::ShimTest;

// ---------------------------------------------------------------------------------
// Draw calls seen on their way to the driver.

struct DrawCall {
  GLenum mode;
  GLint first;  // first vertex (arrays) or lowest index (ranged elements)
  GLsizei count;
  bool indexed;
};

std::vector<DrawCall> g_draws;
gl2wrap_real_t g_real;
decltype(pglDrawRangeElementsBaseVertex) g_realBaseVertex;

void APIENTRY SpyDrawArrays(GLenum mode, GLint first, GLsizei count) {
  g_draws.push_back({mode, first, count, false});
  g_real.DrawArrays(mode, first, count);
}
void APIENTRY SpyDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid *indices) {
  g_draws.push_back({mode, 0, count, true});
  g_real.DrawElements(mode, count, type, indices);
}
void APIENTRY SpyDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                   const GLvoid *indices) {
  g_draws.push_back({mode, static_cast<GLint>(start), count, true});
  g_real.DrawRangeElements(mode, start, end, count, type, indices);
}
void APIENTRY SpyDrawRangeElementsBaseVertex(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                             const GLvoid *indices, GLint base) {
  g_draws.push_back({mode, static_cast<GLint>(start) + base, count, true});
  g_realBaseVertex(mode, start, end, count, type, indices, base);
}

class ShimDraw : public ShimTest {
 protected:
  bool Start(std::vector<std::string> switches = {}) {
    if (!ShimTest::Start(std::move(switches))) return false;
    SpyOnDraws();
    return true;
  }

  static void SpyOnDraws() {
    g_draws.clear();
    g_real = GL2_Context().real;
    g_realBaseVertex = pglDrawRangeElementsBaseVertex;
    GL2_Context().real.DrawArrays = SpyDrawArrays;
    GL2_Context().real.DrawElements = SpyDrawElements;
    if (GL2_Context().real.DrawRangeElements != nullptr) GL2_Context().real.DrawRangeElements = SpyDrawRangeElements;
    if (pglDrawRangeElementsBaseVertex != nullptr) pglDrawRangeElementsBaseVertex = SpyDrawRangeElementsBaseVertex;
    spying_ = true;
  }

  static void RestoreDraws() {
    if (!spying_ || !GL2_Context().initialized) return;
    GL2_Context().real = g_real;
    if (g_realBaseVertex != nullptr) pglDrawRangeElementsBaseVertex = g_realBaseVertex;
    spying_ = false;
  }

  void TearDown() override {
    RestoreDraws();
    ShimTest::TearDown();
  }

  static inline bool spying_ = false;
};

// ---------------------------------------------------------------------------------
// Every buffer mode draws the same pixels.

// Each mode is reached by a video restart with its switches.
TEST_F(ShimDraw, EveryBufferModeDrawsTheSamePixels) {
  const std::vector<std::vector<std::string>> modes = {
      {},
      {"-noincremental", "-nobufstor"},
      {"-vao", "-nobufstor"},
      {"-vao", "-nobufstor", "-forceflush", "-noasync"},
      {"-nocoherent"},
      {"-vao", "-noincremental"},
      {"-minshaders"},
  };
  ASSERT_TRUE(Start());
  const GLfloat positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const GLubyte colours[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  for (const std::vector<std::string> &mode : modes) {
    std::string switches;
    for (const std::string &s : mode) switches += s + " ";
    Ref().R_Shutdown();
    host::gl::SetCommandLine(mode);
    ASSERT_TRUE(Ref().R_Init()) << switches;

    // Long batches of nothing visible carry the streams past their restart point, so that
    // the quads below come from the start of the streams again (and, in the modes that
    // rotate buffers, from the next buffer of the rotation).
    for (int batch = 0; batch < 5; ++batch) {
      pglBegin(GL_TRIANGLES);
      for (int i = 0; i < 8000; ++i) pglVertex3f(-2.0f, -2.0f, 0.0f);
      pglEnd();
    }
    EXPECT_EQ(8000, GL2_Context().streams.begin) << switches << "the streams started over";
    SpyOnDraws();

    for (int frame = 0; frame < 3; ++frame) {
      Clear();
      FullQuad(1.0f, 0.0f, 0.0f);
      EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(0, 0)) << switches << "frame " << frame;
      EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(31, 31)) << switches << "frame " << frame;
    }
    ASSERT_EQ(3u, g_draws.size()) << switches;
    EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), g_draws[0].mode) << switches;
    EXPECT_EQ(4, g_draws[0].count) << switches;

    // Client arrays in memory reach the GL however the mode places vertex data.
    Clear();
    pglEnableClientState(GL_VERTEX_ARRAY);
    pglEnableClientState(GL_COLOR_ARRAY);
    pglVertexPointer(3, GL_FLOAT, 0, positions);
    pglColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    pglDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    pglDisableClientState(GL_COLOR_ARRAY);
    pglDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ((Rgba{0, 255, 0, 255}), Pixel(10, 20)) << switches;

    // An interleaved array whose colours end where its heap block does is read up to its
    // last colour, not a whole stride past it.
    struct Vertex {
      GLfloat pos[3];
      GLubyte colour[4];
    };
    std::vector<Vertex> block(4);
    for (size_t i = 0; i < block.size(); ++i)
      block[i] = Vertex{{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}, {0, 0, 255, 255}};
    Clear();
    pglEnableClientState(GL_VERTEX_ARRAY);
    pglEnableClientState(GL_COLOR_ARRAY);
    pglVertexPointer(3, GL_FLOAT, sizeof(Vertex), block[0].pos);
    pglColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), block[0].colour);
    pglDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    pglDisableClientState(GL_COLOR_ARRAY);
    pglDisableClientState(GL_VERTEX_ARRAY);
    EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(10, 20)) << switches;
    RestoreDraws();
  }
}

// ---------------------------------------------------------------------------------
// Batches and draw calls

TEST_F(ShimDraw, QuadsDrawAsOneFanOrOneIndexedDraw) {
  ASSERT_TRUE(Start());
  FullQuad(1, 1, 1);
  ASSERT_EQ(1u, g_draws.size());
  EXPECT_FALSE(g_draws[0].indexed);
  EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_FAN), g_draws[0].mode);
  EXPECT_EQ(4, g_draws[0].count);

  // Eight vertices: one indexed draw of twelve indices.
  g_draws.clear();
  Clear();
  pglColor4f(1, 0, 0, 1);
  pglBegin(GL_QUADS);
  // Left half and right half of the viewport.
  pglVertex2f(-1, -1), pglVertex2f(0, -1), pglVertex2f(0, 1), pglVertex2f(-1, 1);
  pglVertex2f(0, -1), pglVertex2f(1, -1), pglVertex2f(1, 1), pglVertex2f(0, 1);
  pglEnd();
  ASSERT_EQ(1u, g_draws.size());
  EXPECT_TRUE(g_draws[0].indexed);
  EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLES), g_draws[0].mode);
  EXPECT_EQ(12, g_draws[0].count);
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(4, 16));
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(28, 16));

  // Quads that do not start on a multiple of four in the stream still draw whole.
  Clear();
  pglBegin(GL_TRIANGLES);
  pglVertex2f(-1, -1), pglVertex2f(-1, -1), pglVertex2f(-1, -1);  // nothing visible, 3 vertices
  pglEnd();
  pglColor4f(0, 0, 1, 1);
  pglBegin(GL_QUADS);
  pglVertex2f(-1, -1), pglVertex2f(0, -1), pglVertex2f(0, 1), pglVertex2f(-1, 1);
  pglVertex2f(0, -1), pglVertex2f(1, -1), pglVertex2f(1, 1), pglVertex2f(0, 1);
  pglEnd();
  EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(4, 16));
  EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(28, 16));
}

TEST_F(ShimDraw, OverlongBatchIsSplitOnceAndAnEmptyOneDrawsNothing) {
  ASSERT_TRUE(Start());
  TakeConsole();
  pglBegin(GL_TRIANGLES);
  for (int i = 0; i < 8193; ++i) pglVertex3f(0, 0, 0);
  pglEnd();
  int overflow_lines = 0;
  for (const std::string &line : TakeConsole())
    if (line == "^1Error: ^7GL2_Vertex3f: Vertex buffer overflow!") ++overflow_lines;
  EXPECT_EQ(1, overflow_lines);
  ASSERT_EQ(2u, g_draws.size());
  EXPECT_EQ(8192, g_draws[0].count);
  EXPECT_EQ(1, g_draws[1].count);

  // A client-array draw of no vertices reaches no draw call.
  g_draws.clear();
  pglEnableClientState(GL_VERTEX_ARRAY);
  const GLfloat positions[] = {0, 0, 0};
  pglVertexPointer(3, GL_FLOAT, 0, positions);
  pglDrawArrays(GL_TRIANGLES, 0, 0);
  pglDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_TRUE(g_draws.empty());
}

TEST_F(ShimDraw, MatrixGoesToTheProgramOnlyWhenItChanged) {
  host::gl::RecordCalls({"glUniformMatrix4fv"});
  ASSERT_TRUE(Start());
  FullQuad(1, 0, 0);  // the first batch of this flag set receives the product
  host::gl::ResetRecordedCalls();
  FullQuad(1, 0, 0);
  FullQuad(0, 1, 0);
  EXPECT_EQ(0u, host::gl::RecordedCalls("glUniformMatrix4fv"));
  pglMatrixMode(GL_MODELVIEW);
  pglLoadIdentity();
  FullQuad(1, 0, 0);
  FullQuad(1, 0, 0);
  EXPECT_EQ(1u, host::gl::RecordedCalls("glUniformMatrix4fv"));
}

TEST_F(ShimDraw, QuadStripDrawsAsATriangleStripOfWholeQuads) {
  ASSERT_TRUE(Start());
  struct Case {
    int vertices;
    int drawn;  // vertices of the triangle strip, 0 = no draw
  };
  for (const Case c : {Case{2, 0}, Case{3, 0}, Case{4, 4}, Case{5, 4}, Case{6, 6}, Case{9, 8}}) {
    g_draws.clear();
    pglBegin(GL_QUAD_STRIP);
    for (int i = 0; i < c.vertices; ++i) pglVertex2f(static_cast<float>(i % 2), static_cast<float>(i / 2));
    pglEnd();
    if (c.drawn == 0) {
      EXPECT_TRUE(g_draws.empty()) << c.vertices << " vertices";
      continue;
    }
    ASSERT_EQ(1u, g_draws.size()) << c.vertices << " vertices";
    EXPECT_EQ(static_cast<GLenum>(GL_TRIANGLE_STRIP), g_draws[0].mode) << c.vertices << " vertices";
    EXPECT_EQ(c.drawn, g_draws[0].count) << c.vertices << " vertices";
  }

  // The strip covers the quads it names.
  Clear();
  pglColor4f(1, 1, 0, 1);
  // Two quads side by side: left edge, middle, right edge, each bottom then top.
  pglBegin(GL_QUAD_STRIP);
  pglVertex2f(-1, -1), pglVertex2f(-1, 1), pglVertex2f(0, -1), pglVertex2f(0, 1), pglVertex2f(1, -1), pglVertex2f(1, 1);
  pglEnd();
  EXPECT_EQ((Rgba{255, 255, 0, 255}), Pixel(2, 2));
  EXPECT_EQ((Rgba{255, 255, 0, 255}), Pixel(29, 29));
  EXPECT_EQ((Rgba{255, 255, 0, 255}), Pixel(29, 2));
}

// ---------------------------------------------------------------------------------
// Per-vertex attributes

// A colour given in the middle of a batch changes only the vertices after it; the ones
// before keep the colour that was current when they were emitted.
TEST_F(ShimDraw, ColourInsideABatchAppliesFromThatVertexOn) {
  ASSERT_TRUE(Start());
  Clear();
  pglColor4f(1, 0, 0, 1);
  pglBegin(GL_TRIANGLES);
  // Lower-left half of the viewport (in GL's bottom-up rows).
  pglVertex2f(-1, -1), pglVertex2f(1, -1), pglVertex2f(-1, 1);
  pglColor4f(0, 1, 0, 1);
  // Upper-right half.
  pglVertex2f(1, -1), pglVertex2f(1, 1), pglVertex2f(-1, 1);
  pglEnd();
  // Picture rows count from the top: (2, 29) is near the bottom left, (29, 2) near the top right.
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(2, 29));
  EXPECT_EQ((Rgba{0, 255, 0, 255}), Pixel(29, 2));
  // The uniform colour after the batch is the last one given.
  Clear();
  FullQuad(0, 0, 1);
  pglBegin(GL_TRIANGLE_FAN);
  pglVertex2f(-1, -1), pglVertex2f(1, -1), pglVertex2f(1, 1), pglVertex2f(-1, 1);
  pglEnd();
  EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(16, 16));
}

TEST_F(ShimDraw, TextureCoordinateStaysCurrentAsInFixedFunctionGL) {
  // Plain mode: the streams are in memory the test can read before the batch is drawn.
  ASSERT_TRUE(Start({"-noincremental", "-nobufstor"}));
  // A batch that leaves other values in the stream where the next one will write.
  pglBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) pglTexCoord2f(9, 9), pglVertex2f(0, 0);
  pglEnd();
  GL2_Context().streams.begin = GL2_Context().streams.end = 0;

  pglTexCoord2f(0.25f, 0.75f);
  pglBegin(GL_TRIANGLES);
  pglVertex2f(0, 0);
  pglVertex2f(1, 0);
  pglTexCoord2f(0.5f, 0.5f);
  pglVertex2f(1, 1);
  pglVertex2f(0, 1);
  const GLfloat *tc = GL2_Context().streams.attrbuf[GL2_ATTR_TEXCOORD0] + GL2_Context().streams.begin * 2;
  const GLfloat expected[4][2] = {{0.25f, 0.75f}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(expected[v][0], tc[v * 2]) << "vertex " << v;
    EXPECT_EQ(expected[v][1], tc[v * 2 + 1]) << "vertex " << v;
  }
  pglEnd();

  // A coordinate first given after some vertices leaves those the one current before.
  pglTexCoord2f(0.125f, 0.5f);  // current before the batch, not used by the batch before
  pglBegin(GL_TRIANGLES);
  pglEnd();
  pglBegin(GL_TRIANGLES);
  pglVertex2f(0, 0);
  pglTexCoord2f(1.0f, 1.0f);
  pglVertex2f(1, 0);
  tc = GL2_Context().streams.attrbuf[GL2_ATTR_TEXCOORD0] + GL2_Context().streams.begin * 2;
  EXPECT_EQ(0.125f, tc[0]);
  EXPECT_EQ(0.5f, tc[1]);
  EXPECT_EQ(1.0f, tc[2]);
  EXPECT_EQ(1.0f, tc[3]);
  pglEnd();
}

// ---------------------------------------------------------------------------------
// Fixed-function state

TEST_F(ShimDraw, ExponentialFogDrawsLinearFogIsLeftOut) {
  ASSERT_TRUE(Start());
  const GLfloat blue[4] = {0, 0, 1, 1};
  pglFogfv(GL_FOG_COLOR, blue);
  pglFogf(GL_FOG_DENSITY, 100.0f);
  pglEnable(GL_FOG);
  EXPECT_EQ(GL_TRUE, pglIsEnabled(GL_FOG));

  pglFogi(GL_FOG_MODE, GL_EXP);
  Clear();
  FullQuad(1, 0, 0);
  EXPECT_EQ((Rgba{0, 0, 255, 255}), Pixel(16, 16)) << "dense fog hides the quad";

  // The programs cannot draw linear fog: the quad is drawn without any.
  pglFogi(GL_FOG_MODE, GL_LINEAR);
  Clear();
  FullQuad(1, 0, 0);
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(16, 16));

  pglDisable(GL_FOG);
  EXPECT_EQ(GL_FALSE, pglIsEnabled(GL_FOG));
}

TEST_F(ShimDraw, AlphaTestAndFixedFunctionSwitches) {
  ASSERT_TRUE(Start());
  Clear();
  pglEnable(GL_ALPHA_TEST);
  pglAlphaFunc(GL_GREATER, 0.5f);
  pglColor4f(1, 1, 1, 0.5f);
  pglBegin(GL_TRIANGLE_FAN);
  pglVertex2f(-1, -1), pglVertex2f(1, -1), pglVertex2f(1, 1), pglVertex2f(-1, 1);
  pglEnd();
  EXPECT_EQ((Rgba{0, 0, 0, 255}), Pixel(16, 16));
  pglDisable(GL_ALPHA_TEST);

  while (pglGetError() != GL_NO_ERROR) {
  }
  pglEnable(GL_TEXTURE_2D);
  pglEnable(GL_TEXTURE_CUBE_MAP);
  pglDisable(GL_TEXTURE_GEN_S);
  pglTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  pglShadeModel(GL_SMOOTH);
  pglDepthRange(0.0, 1.0);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());
}

TEST_F(ShimDraw, MatricesReadBackAsSet) {
  ASSERT_TRUE(Start());
  pglMatrixMode(GL_PROJECTION);
  pglLoadIdentity();
  pglOrtho(0, 32, 32, 0, -1, 1);
  GLfloat m[16];
  pglGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_FLOAT_EQ(2.0f / 32.0f, m[0]);
  EXPECT_FLOAT_EQ(-2.0f / 32.0f, m[5]);
  EXPECT_FLOAT_EQ(-1.0f, m[12]);
  EXPECT_FLOAT_EQ(1.0f, m[13]);
  // A quad in pixel coordinates under that projection covers the viewport.
  pglMatrixMode(GL_MODELVIEW);
  pglLoadIdentity();
  pglViewport(0, 0, 32, 32);
  pglClearColor(0, 0, 0, 1);
  pglClear(GL_COLOR_BUFFER_BIT);
  pglColor4f(1, 0, 1, 1);
  pglBegin(GL_QUADS);
  pglVertex2f(0, 0), pglVertex2f(16, 0), pglVertex2f(16, 16), pglVertex2f(0, 16);
  pglEnd();
  // Rows from the top, as the projection has them.
  EXPECT_EQ((Rgba{255, 0, 255, 255}), Pixel(4, 4));
  EXPECT_EQ((Rgba{0, 0, 0, 255}), Pixel(28, 28));
}

// ---------------------------------------------------------------------------------
// Texture uploads

Rgba ReadTexel(GLuint texture) {
  GLuint fbo = 0;
  pglGenFramebuffers(1, &fbo);
  pglBindFramebuffer(GL_FRAMEBUFFER, fbo);
  pglFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  GLubyte pixel[4] = {};
  pglReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  pglBindFramebuffer(GL_FRAMEBUFFER, 0);
  pglDeleteFramebuffers(1, &fbo);
  return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST_F(ShimDraw, UploadsTakeFormatsESAccepts) {
  ASSERT_TRUE(Start());
  if (!GL_Support(GL_FRAMEBUFFER_OBJECT_EXT)) GTEST_SKIP() << "no framebuffer objects to read the texture with";
  while (pglGetError() != GL_NO_ERROR) {
  }
  GLuint texture = 0;
  pglGenTextures(1, &texture);
  pglBindTexture(GL_TEXTURE_2D, texture);
  const GLubyte pixels[4 * 4] = {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0};
  pglTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());
  EXPECT_EQ((Rgba{10, 20, 30, 255}), ReadTexel(texture));

  // RGB data stays RGB, with a sized internal format ES would refuse.
  pglPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLubyte rgb[3 * 4] = {40, 50, 60, 40, 50, 60, 40, 50, 60, 40, 50, 60};
  pglTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());
  EXPECT_EQ((Rgba{40, 50, 60, 255}), ReadTexel(texture));
  pglDeleteTextures(1, &texture);

  // GL_CLAMP and border colours, which ES lacks, leave no error behind.
  while (pglGetError() != GL_NO_ERROR) {
  }
  texture = 0;
  pglGenTextures(1, &texture);
  pglBindTexture(GL_TEXTURE_2D, texture);
  pglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  pglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 0);
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), pglGetError());
  pglDeleteTextures(1, &texture);
}

}  // namespace
