// The quaternion and matrix routines against glm's.
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "cl_dll/studio/studio_util.h"

namespace {

// glm's constructor takes w first, while the studio routines store x y z w. That is why q[3] is
// passed first.
glm::quat Glm(const float *q) { return glm::quat(q[3], q[0], q[1], q[2]); }

class StudioMaths : public ::testing::Test {
 protected:
  // A fixed seed makes the 200 random cases repeat on every run.
  std::mt19937 random{2024};
  // Angles are drawn uniformly from roughly -π to π radians.
  float Angle() { return std::uniform_real_distribution<float>(-3.14159f, 3.14159f)(random); }
};

TEST_F(StudioMaths, AngleQuaternionAgreesWithGlm) {
  for (int i = 0; i < 200; ++i) {
    const float angles[3] = {Angle(), Angle(), Angle()};
    float q[4];
    AngleQuaternion(angles, q);
    // glm builds its quaternion from the same three angles read as a vector. Agreement to 1e-6
    // shows the two share their axis order.
    const glm::quat g(glm::vec3(angles[0], angles[1], angles[2]));
    EXPECT_NEAR(q[0], g.x, 1e-6);
    EXPECT_NEAR(q[1], g.y, 1e-6);
    EXPECT_NEAR(q[2], g.z, 1e-6);
    EXPECT_NEAR(q[3], g.w, 1e-6);
  }
}

TEST_F(StudioMaths, QuaternionSlerpAgreesWithGlmAlongTheShortArc) {
  for (int i = 0; i < 200; ++i) {
    float p[4], q[4], out[4];
    const float a[3] = {Angle(), Angle(), Angle()}, b[3] = {Angle(), Angle(), Angle()};
    AngleQuaternion(a, p);
    AngleQuaternion(b, q);
    const float t = std::uniform_real_distribution<float>(0, 1)(random);
    const glm::quat g = glm::slerp(Glm(p), Glm(q), t);
    QuaternionSlerp(p, q, t, out);
    EXPECT_NEAR(out[0], g.x, 1e-6);
    EXPECT_NEAR(out[1], g.y, 1e-6);
    EXPECT_NEAR(out[2], g.z, 1e-6);
    EXPECT_NEAR(out[3], g.w, 1e-6);
  }
}

// q is p with every sign flipped, which is the same rotation. Slerp halfway between them must
// therefore give back p, not pass through zero.
TEST_F(StudioMaths, OppositeSignsAreTheSameRotation) {
  float p[4] = {0, 0, 0.38268343f, 0.92387953f};
  float q[4] = {-p[0], -p[1], -p[2], -p[3]};
  float out[4];
  QuaternionSlerp(p, q, 0.5f, out);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], p[k], 1e-6) << k;
}

TEST_F(StudioMaths, QuaternionMatrixAgreesWithGlmAndKeepsTheTranslation) {
  for (int i = 0; i < 200; ++i) {
    float q[4];
    const float a[3] = {Angle(), Angle(), Angle()};
    AngleQuaternion(a, q);
    // The translation column is preset to 7, 8, 9 to show that QuaternionMatrix writes only the
    // 3×3 rotation.
    float m[3][4] = {{0, 0, 0, 7}, {0, 0, 0, 8}, {0, 0, 0, 9}};
    QuaternionMatrix(q, m);
    const glm::mat3 g = glm::mat3_cast(Glm(q));
    for (int r = 0; r < 3; ++r) {
      // glm matrices are column-major, so g[c][r] is row r, column c.
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], g[c][r], 1e-6) << r << c;
      EXPECT_EQ(m[r][3], 7.0f + r);
    }
  }
}

TEST_F(StudioMaths, ConcatTransformsIsTheAffineProduct) {
  const float a[3][4] = {{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 3}};
  const float b[3][4] = {{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  float out[3][4];
  ConcatTransforms(a, b, out);
  // b's translation (10, 0, 0), rotated by a, becomes (0, 10, 0). Adding a's (1, 2, 3) gives (1,
  // 12, 3).
  const float expected[3][4] = {{0, -1, 0, 1}, {1, 0, 0, 12}, {0, 0, 1, 3}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(out[r][c], expected[r][c]) << r << c;
}

}  // namespace
