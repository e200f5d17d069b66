// Vector and angle maths.
#include <cmath>

#include <gtest/gtest.h>

#include "pm_shared/pm_math.h"

namespace {

// Kept as a double so the reference rotation is computed in double precision.
constexpr double kPi = 3.14159265358979323846;

TEST(AngleMath, AnglemodWrapsOntoTheSixteenBitGrid) {
  const struct {
    float in, out;
  } cases[] = {{-90.0f, 270.0f}, {360.0f, 0.0f},          {0.0f, 0.0f},
               {90.0f, 90.0f},   {720.0f + 45.0f, 45.0f}, {-360.0f, 0.0f}};
  // Each result may be off by one grid step of 360/65536: -90 becomes 270, and 765 becomes 45.
  for (const auto &c : cases) EXPECT_NEAR(anglemod(c.in), c.out, 360.0f / 65536) << "anglemod(" << c.in << ")";
  // Everything lands on a step of the grid.
  const float a = anglemod(10.0f);
  // The result divided by one step must equal its floor, which means it is a whole number of
  // steps.
  EXPECT_FLOAT_EQ(a / (360.0f / 65536), std::floor(a / (360.0f / 65536)));
}

TEST(AngleMath, NormalizeAnglesCorrectsOnce) {
  float angles[3] = {540.0f, -270.0f, 180.0f};
  // One pass maps 540 to 180 and -270 to 90, and leaves 180 as it is.
  NormalizeAngles(angles);
  EXPECT_FLOAT_EQ(angles[0], 180.0f);
  EXPECT_FLOAT_EQ(angles[1], 90.0f);
  EXPECT_FLOAT_EQ(angles[2], 180.0f);
}

TEST(AngleMath, InterpolateAnglesTakesTheShortWay) {
  const struct {
    float start, end, frac, out;
  } cases[] = {{170.0f, -170.0f, 0.5f, 180.0f},
               {-170.0f, 170.0f, 0.5f, -180.0f},
               {10.0f, 30.0f, 0.25f, 15.0f},
               {350.0f, 10.0f, 0.5f, 0.0f},
               {0.0f, 90.0f, 1.0f, 90.0f}};
  // The yaw runs the short way across ±180: 170 to -170 at half gives 180, -170 to 170 gives -180,
  // and 350 to 10 gives 0.
  for (const auto &c : cases) {
    float start[3] = {0.0f, c.start, 0.0f};
    float end[3] = {0.0f, c.end, 0.0f};
    float out[3];
    InterpolateAngles(start, end, out, c.frac);
    EXPECT_NEAR(out[1], c.out, 1e-4f) << c.start << " to " << c.end << " at " << c.frac;
  }
}

// An independent composition of the three turns: roll about x, then pitch about y, then
// yaw about z, with the engine's sense of pitch (positive looks down).
void Compose(const float *angles, double m[3][3]) {
  // The engine angles are in degrees: pitch, yaw, roll.
  const double p = angles[0] * kPi / 180, y = angles[1] * kPi / 180, r = angles[2] * kPi / 180;
  const double rz[3][3] = {{cos(y), -sin(y), 0}, {sin(y), cos(y), 0}, {0, 0, 1}};
  const double ry[3][3] = {{cos(p), 0, sin(p)}, {0, 1, 0}, {-sin(p), 0, cos(p)}};
  const double rx[3][3] = {{1, 0, 0}, {0, cos(r), -sin(r)}, {0, sin(r), cos(r)}};
  double zy[3][3] = {};
  // The product is rz × ry first and then × rx, so a vector is rolled first, then pitched, then
  // yawed.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) zy[i][j] += rz[i][k] * ry[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m[i][j] = 0;
      for (int k = 0; k < 3; ++k) m[i][j] += zy[i][k] * rx[k][j];
    }
}

TEST(AngleMath, AngleMatrixIsTheComposedRotationAndOrthonormal) {
  const float cases[][3] = {{0, 0, 0}, {30, 45, 60}, {-80, 170, -20}, {89, -90, 5}, {12.5f, 300, 179}};
  for (const auto &angles : cases) {
    float m[3][4];
    // AngleMatrix must match the reference rotation to within 1e-6 and leave the translation
    // column at zero.
    AngleMatrix(angles, m);
    double expected[3][3];
    Compose(angles, expected);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], expected[i][j], 1e-6) << "row " << i << " column " << j;
      EXPECT_EQ(m[i][3], 0.0f);
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // This is the dot product of columns i and j: 1 on the diagonal and 0 elsewhere means the
        // columns are orthonormal.
        const double dot = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6) << "columns " << i << " and " << j;
      }

    float inv[3][4];
    // AngleIMatrix must give the transpose of the rotation.
    AngleIMatrix(angles, inv);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(inv[i][j], m[j][i]);

    // The columns are forward, -right and up.
    float forward[3], right[3], up[3];
    AngleVectors(angles, forward, right, up);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(m[i][0], forward[i], 1e-6);
      EXPECT_NEAR(m[i][1], -right[i], 1e-6);
      EXPECT_NEAR(m[i][2], up[i], 1e-6);
    }
    // The transpose gives the rows.
    float tf[3], tr[3], tu[3];
    AngleVectorsTranspose(angles, tf, tr, tu);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(tf[j], m[0][j], 1e-6);
      EXPECT_NEAR(tr[j], m[1][j], 1e-6);
      EXPECT_NEAR(tu[j], m[2][j], 1e-6);
    }
  }
}

TEST(AngleMath, AngleVectorsSkipsNullOutputs) {
  const float angles[3] = {0, 90, 0};
  float forward[3];
  // Null outputs are skipped; at yaw 90, forward is (0, 1, 0).
  AngleVectors(angles, forward, nullptr, nullptr);
  EXPECT_NEAR(forward[0], 0.0f, 1e-6f);
  EXPECT_NEAR(forward[1], 1.0f, 1e-6f);
  float up[3];
  AngleVectorsTranspose(angles, nullptr, nullptr, up);
  EXPECT_NEAR(up[2], 1.0f, 1e-6f);
}

TEST(AngleMath, VectorTransformRotatesAndTranslates) {
  float m[3][4];
  const float angles[3] = {0, 90, 0};
  AngleMatrix(angles, m);
  m[0][3] = 1;
  m[1][3] = 2;
  m[2][3] = 3;
  const float in[3] = {1, 0, 0};
  float out[3];
  // Yaw 90 turns (1, 0, 0) into (0, 1, 0), and adding the translation (1, 2, 3) gives (1, 3, 3).
  VectorTransform(in, m, out);
  EXPECT_NEAR(out[0], 1.0f, 1e-6f);
  EXPECT_NEAR(out[1], 3.0f, 1e-6f);
  EXPECT_NEAR(out[2], 3.0f, 1e-6f);
}

TEST(AngleMath, VectorAnglesPointsAlongTheVector) {
  const struct {
    float v[3];
    float pitch, yaw;
  } cases[] = {{{0, 0, -1}, 270, 0}, {{0, 0, 1}, 90, 0},   {{1, 1, 0}, 0, 45},
               {{-1, 0, 0}, 0, 180}, {{0, -1, 0}, 0, 270}, {{1, 0, -1}, 315, 0}};
  // Pitch comes out in 0..360, with straight up at 90 and straight down at 270, and (1, 0, -1)
  // gives 315. Roll is always 0.
  for (const auto &c : cases) {
    float angles[3];
    VectorAngles(c.v, angles);
    EXPECT_NEAR(angles[0], c.pitch, 1e-4f);
    EXPECT_NEAR(angles[1], c.yaw, 1e-4f);
    EXPECT_EQ(angles[2], 0.0f);
  }
}

TEST(VectorMath, NormalizeLeavesTheZeroVectorAlone) {
  float zero[3] = {0, 0, 0};
  // The zero vector returns length 0 and stays zero; (3, 0, 4) returns 5 and becomes (0.6, 0,
  // 0.8).
  EXPECT_EQ(VectorNormalize(zero), 0.0f);
  EXPECT_EQ(VectorCompare(zero, vec3_origin), 1);
  float v[3] = {3, 0, 4};
  EXPECT_FLOAT_EQ(VectorNormalize(v), 5.0f);
  EXPECT_FLOAT_EQ(v[0], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(VectorMath, DotCrossScaleAndLengthGiveTheHandComputedValues) {
  const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  float out[3];
  // 1·4 + 2·5 + 3·6 = 32.
  EXPECT_FLOAT_EQ(_DotProduct(a, b), 32.0f);
  // (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (-3, 6, -3).
  CrossProduct(a, b, out);
  EXPECT_FLOAT_EQ(out[0], -3.0f);
  EXPECT_FLOAT_EQ(out[1], 6.0f);
  EXPECT_FLOAT_EQ(out[2], -3.0f);
  VectorMA(a, 2.0f, b, out);
  // 3 + 2·6 = 15.
  EXPECT_FLOAT_EQ(out[2], 15.0f);
  _VectorSubtract(b, a, out);
  // b − a is (3, 3, 3), so both the length and the distance are √27.
  EXPECT_FLOAT_EQ(Length(out), std::sqrt(27.0f));
  EXPECT_FLOAT_EQ(Distance(a, b), std::sqrt(27.0f));
  VectorScale(a, -1.0f, out);
  float inv[3] = {1, 2, 3};
  VectorInverse(inv);
  EXPECT_EQ(VectorCompare(out, inv), 1);
  _VectorAdd(a, inv, out);
  EXPECT_EQ(VectorCompare(out, vec3_origin), 1);
  _VectorCopy(b, out);
  EXPECT_EQ(VectorCompare(out, b), 1);
  EXPECT_EQ(VectorCompare(a, b), 0);
}

TEST(VectorMath, VectorMatrixBuildsAnUprightBasis) {
  float right[3], up[3];
  const float down[3] = {0, 0, -1};
  // For a straight-down vector, right and up both start with 1 on x; for a vector along x, right
  // points along −y and up along z.
  VectorMatrix(down, right, up);
  EXPECT_FLOAT_EQ(right[0], 1.0f);
  EXPECT_FLOAT_EQ(up[0], 1.0f);
  const float ahead[3] = {1, 0, 0};
  VectorMatrix(ahead, right, up);
  EXPECT_NEAR(right[1], -1.0f, 1e-6f);
  EXPECT_NEAR(up[2], 1.0f, 1e-6f);
}

TEST(VectorMath, Log2AndAngleBetweenVectors) {
  const int logs[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1024, 10}, {1025, 10}};
  // Q_log2 rounds down: 3 gives 1, 1025 gives 10, and 0 gives 0.
  for (const auto &l : logs) EXPECT_EQ(Q_log2(l[0]), l[1]) << l[0];
  const float x[3] = {2, 0, 0}, y[3] = {0, 3, 0}, zero[3] = {0, 0, 0}, diag[3] = {5, 5, 0};
  // The angle comes back in degrees, and a zero-length vector gives 0.
  EXPECT_FLOAT_EQ(AngleBetweenVectors(x, y), 90.0f);
  EXPECT_NEAR(AngleBetweenVectors(x, diag), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(AngleBetweenVectors(x, x), 0.0f);
  EXPECT_EQ(AngleBetweenVectors(x, zero), 0.0f);
  EXPECT_EQ(nanmask, 0x7F800000);
}

}  // namespace
