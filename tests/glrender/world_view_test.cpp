// View set-up: the projection and world-view matrices against an independent maths
// library, the frustum's planes in perspective and overview passes, and the conversions
// between world and screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/world/world_scene.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// Equal to 1e-5, relative to the size of the entry (a translation of tens of units
// carries single precision's rounding of its size).
void ExpectSame(const matrix4x4 ours, const glm::mat4 &theirs, const char *what) {
  // glm stores columns first, so our entry [row][col] is set against its [col][row].
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      // The allowance is 1e-5 times the entry's size, and never less than 1e-5: an entry of -64
      // may be off by 6.4e-4.
      const float scale = std::fmax(1.0f, std::fabs(theirs[col][row]));
      EXPECT_NEAR(ours[row][col], theirs[col][row], 1e-5f * scale) << what << " [" << row << "][" << col << "]";
    }
  }
}

class GlrenderWorldView : public WorldTest {
 protected:
  // The whole view pass is zeroed first so no field carries over from an earlier call; 90 degrees
  // each way makes the frustum's half-width equal to its near distance, 4.
  static void Pass(int flags, float pitch, float yaw, float roll) {
    std::memset(&RI.rvp, 0, sizeof(RI.rvp));
    RI.rvp.flags = flags;
    RI.rvp.fov_x = RI.rvp.fov_y = 90.0f;
    RI.rvp.viewangles[0] = pitch;
    RI.rvp.viewangles[1] = yaw;
    RI.rvp.viewangles[2] = roll;
    RI.rvp.vieworigin[0] = 10.0f;
    RI.rvp.vieworigin[1] = -20.0f;
    RI.rvp.vieworigin[2] = 64.0f;
  }
};

// With near 4 and far 2048, m[2][2] = -(2048 + 4) / (2048 - 4) ≈ -1.0039139 and m[2][3] = -2 ·
// 2048 · 4 / 2044 ≈ -8.0156555.
TEST_F(GlrenderWorldView, WithoutAWorldPassTheFarPlaneIs2048) {
  Pass(0, 0, 0, 0);
  matrix4x4 m;
  R_SetupProjectionMatrix(m);
  EXPECT_NEAR(m[2][2], -1.0039139f, 1e-6f);
  EXPECT_NEAR(m[2][3], -8.0156555f, 1e-5f);
  ExpectSame(m, glm::frustum(-4.0f, 4.0f, -4.0f, 4.0f, 4.0f, 2048.0f), "projection");
}

// The world pass sets the far clip to 173 from a zmax of 100, yet the projection's far distance
// stays 256.
TEST_F(GlrenderWorldView, ANearZmaxStillProjectsTo256) {
  BuildStandardWorld();
  host::PlayerMove().movevars.zmax = 100.0f;
  Pass(VIEWPASS_DRAW_WORLD, 0, 0, 0);
  matrix4x4 m;
  R_SetupProjectionMatrix(m);
  EXPECT_NEAR(RI.farClip, 173.0f, 1e-3f);
  ExpectSame(m, glm::frustum(-4.0f, 4.0f, -4.0f, 4.0f, 4.0f, 256.0f), "projection");
}

// Pitch 90 looks straight down; the up vector from AngleVectors keeps lookAt defined there, where
// a fixed up of +z would lie along the view.
TEST_F(GlrenderWorldView, TheWorldViewMatrixLooksAlongTheViewAxes) {
  const float angles[][3] = {{0, 0, 0}, {30, 45, 0}, {-60, 200, 20}, {90, 0, 0}};
  for (const auto &a : angles) {
    Pass(0, a[0], a[1], a[2]);
    matrix4x4 m;
    R_SetupModelviewMatrix(m);
    vec3_t forward, right, up;
    AngleVectors(RI.rvp.viewangles, forward, right, up);
    const glm::vec3 eye(RI.rvp.vieworigin[0], RI.rvp.vieworigin[1], RI.rvp.vieworigin[2]);
    const glm::mat4 look =
        glm::lookAt(eye, eye + glm::vec3(forward[0], forward[1], forward[2]), glm::vec3(up[0], up[1], up[2]));
    ExpectSame(m, look, "world-view");
  }
}

// clipFlags holds one bit per plane, 0x1f for five and 0x3f for six; the last pass shows that the
// sixth does not outlive the overview pass.
TEST_F(GlrenderWorldView, APerspectivePassCullsWithFivePlanesAnOverviewWithSix) {
  BuildStandardWorld();
  Pass(VIEWPASS_DRAW_WORLD, 0, 0, 0);
  R_SetupFrustum();
  EXPECT_EQ(RI.frustum.clipFlags, 0x1fu);
  Pass(VIEWPASS_DRAW_WORLD | VIEWPASS_OVERVIEW, 90, 0, 0);
  R_SetupFrustum();
  EXPECT_EQ(RI.frustum.clipFlags, 0x3fu);
  Pass(VIEWPASS_DRAW_WORLD, 0, 0, 0);
  R_SetupFrustum();
  EXPECT_EQ(RI.frustum.clipFlags, 0x1fu);
}

// From (0, 0, 64) looking along +x with a 90-degree fov, a point 100 ahead and 100 to the right (y
// -100) is 45 degrees off, on the screen's edge at x 1. A point behind, or a null point, answers
// 1.
TEST_F(GlrenderWorldView, WorldToScreenAnswersOneBehindTheEye) {
  BuildStandardWorld();
  RunLines({"world view 0 0 64 0 0 0"});
  SceneFrame();
  const vec3_t ahead = {100, 0, 64}, behind = {-100, 0, 64}, right = {100, -100, 64};
  vec3_t out;
  EXPECT_EQ(Ref().WorldToScreen(ahead, out), 0);
  EXPECT_NEAR(out[0], 0.0f, 1e-5f);
  EXPECT_NEAR(out[1], 0.0f, 1e-5f);
  EXPECT_EQ(Ref().WorldToScreen(right, out), 0);
  EXPECT_NEAR(out[0], 1.0f, 1e-5f);
  EXPECT_EQ(Ref().WorldToScreen(behind, out), 1);
  EXPECT_EQ(Ref().WorldToScreen(nullptr, out), 1);
}

// A zero matrix has no inverse, and the 9s are overwritten with the origin.
TEST_F(GlrenderWorldView, ScreenToWorldWithoutAnInverseAnswersTheOrigin) {
  float in[3] = {0.5f, 0.25f, 0.0f}, out[3] = {9, 9, 9};
  std::memset(RI.worldviewProjectionMatrix, 0, sizeof(matrix4x4));
  R_ScreenToWorld(in, out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[2], 0.0f);

  Matrix4x4_LoadIdentity(RI.worldviewProjectionMatrix);
  RI.worldviewProjectionMatrix[0][3] = 2.0f;
  RI.worldviewProjectionMatrix[3][3] = 2.0f;
  R_ScreenToWorld(in, out);
  // The inverse takes (x, y, z, 1) to (x - 1, y, z, 1/2), divided by its w.
  EXPECT_NEAR(out[0], -1.0f, 1e-5f);
  // (0.5, 0.25, 0, 1) becomes (-0.5, 0.25, 0, 0.5), and dividing by 0.5 gives (-1, 0.5, 0).
  EXPECT_NEAR(out[1], 0.5f, 1e-5f);
  EXPECT_NEAR(out[2], 0.0f, 1e-5f);
}

}  // namespace
