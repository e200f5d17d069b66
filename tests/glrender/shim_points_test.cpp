// Points through the immediate-mode emulation on the system's driver: ES draws a point as
// large as the vertex program says, so the size glPointSize gave must reach it, as a
// fixed-function GL would draw it.
#include <gtest/gtest.h>

#include "tests/glrender/shim_support.h"

namespace {

using shim_test::Rgba;
using shim_test::ShimTest;

class ShimPoints : public ShimTest {
 protected:
  // A point at the centre of pixel column x, row y of the picture (rows from the top).
  static void Point(int x, int y) {
    pglBegin(GL_POINTS);
    pglVertex2f((x + 0.5f) / 16.0f - 1.0f, 1.0f - (y + 0.5f) / 16.0f);
    pglEnd();
  }

  // How many pixels of row y, between columns x0 and x1, are lit.
  static int Lit(int y, int x0, int x1) {
    int lit = 0;
    for (int x = x0; x <= x1; ++x) {
      const Rgba p = Pixel(x, y);
      lit += p.r + p.g + p.b > 0 ? 1 : 0;
    }
    return lit;
  }
};

TEST_F(ShimPoints, APointTakesTheSizeGlPointSizeGave) {
  ASSERT_TRUE(Start());
  Clear();
  pglColor4f(1, 1, 0, 1);
  // One size after another, with nothing drawn between: each point keeps its own.
  const struct {
    float size;
    int x, y, lit;
  } cases[] = {{5.0f, 8, 8, 5}, {1.0f, 24, 8, 1}, {3.0f, 8, 24, 3}};
  for (const auto &c : cases) {
    pglPointSize(c.size);
    Point(c.x, c.y);
  }
  for (const auto &c : cases) {
    EXPECT_EQ((Rgba{255, 255, 0, 255}), Pixel(c.x, c.y)) << "size " << c.size;
    EXPECT_EQ(c.lit, Lit(c.y, c.x - 4, c.x + 4)) << "size " << c.size;
  }
  EXPECT_EQ((Rgba{0, 0, 0, 255}), Pixel(16, 16));

  // A size that is not positive is refused and the last one stays.
  Clear();
  pglPointSize(3.0f);
  pglPointSize(0.0f);
  pglPointSize(-2.0f);
  Point(16, 16);
  EXPECT_EQ(3, Lit(16, 12, 20));
}

// Points in client arrays take the size too, and so does every other program: the size
// is sent to a program when it is first used after a change. A one-vertex client array
// in memory is drawn too.
TEST_F(ShimPoints, ClientArrayPointsAndColouredPointsTakeTheSize) {
  ASSERT_TRUE(Start());
  Clear();
  pglPointSize(5.0f);
  const GLfloat positions[] = {(8 + 0.5f) / 16.0f - 1.0f,  1.0f - (8 + 0.5f) / 16.0f, 0.0f,
                               (24 + 0.5f) / 16.0f - 1.0f, 1.0f - (8 + 0.5f) / 16.0f, 0.0f};
  pglEnableClientState(GL_VERTEX_ARRAY);
  pglVertexPointer(3, GL_FLOAT, 0, positions);
  pglColor4f(0, 1, 1, 1);
  pglDrawArrays(GL_POINTS, 0, 2);
  pglDisableClientState(GL_VERTEX_ARRAY);
  for (int x : {8, 24}) {
    EXPECT_EQ((Rgba{0, 255, 255, 255}), Pixel(x, 8)) << x;
    EXPECT_EQ(5, Lit(8, x - 4, x + 4)) << "client array, point at " << x;
  }

  // One vertex alone: a range of 0 .. 0, not a call without a range.
  Clear();
  pglEnableClientState(GL_VERTEX_ARRAY);
  pglVertexPointer(3, GL_FLOAT, 0, positions + 3);
  pglDrawArrays(GL_POINTS, 0, 1);
  pglDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_EQ((Rgba{0, 255, 255, 255}), Pixel(24, 8));
  EXPECT_EQ((Rgba{0, 0, 0, 255}), Pixel(8, 8));
  EXPECT_FALSE(glrender_test::ConsoleHas("NON-vbo array"));

  pglBegin(GL_POINTS);
  pglColor4f(1, 0, 0, 1);
  pglVertex2f((24 + 0.5f) / 16.0f - 1.0f, 1.0f - (24 + 0.5f) / 16.0f);
  pglEnd();
  EXPECT_EQ((Rgba{255, 0, 0, 255}), Pixel(24, 24));
  EXPECT_EQ(5, Lit(24, 20, 28)) << "per-vertex colour";
}

}  // namespace
