/*
 * Checks the matrix and quaternion routines, and BoxOnPlaneSide, against hand-worked points and
 * products. A matrix4x4 is read as the rows of a column-vector transform with the translation in
 * column 3, so TransformPoint applies it to a point with w = 1. Expected matrices are built either
 * with Matrix4x4_LoadIdentity followed by ConcatTranslate and ConcatRotate, or with
 * CreateFromEntity, and are compared entry by entry. Affine routines are compared on their first
 * three rows only. BoxOnPlaneSide is checked against chosen boxes and against a test of all eight
 * corners of random boxes.
 */
#include "public/mathlib.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

// Absolute tolerance for single rotations and for products of small whole numbers.
const float kTolerance = 1e-5f;

// p' = M p for a point (w = 1).
void TransformPoint(const matrix4x4 m, const float in[3], float out[3])
{
	for (int i = 0; i < 3; i++)
		out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
}

void ExpectNear3(const float actual[3], const float expected[3], float tolerance, const char *what)
{
	for (int i = 0; i < 3; i++)
		EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", component " << i;
}

// Passing rows 3 compares only the affine part, for routines that leave out or ignore row 3.
void ExpectMatrixNear(const matrix4x4 a, const matrix4x4 b, int rows, const char *what)
{
	for (int i = 0; i < rows; i++)
	{
		for (int j = 0; j < 4; j++)
			EXPECT_NEAR(a[i][j], b[i][j], kTolerance) << what << " [" << i << "][" << j << "]";
	}
}

// Each case rotates one point, and turns follow the right-hand rule, so 90 about z takes +x to +y.
// 120 degrees about the diagonal (1,1,1) takes x to y, y to z and z to x.
TEST(MatrixRoutines, ConcatRotateTurnsAboutTheAxis)
{
	const struct
	{
		float angle, x, y, z;
		float point[3];
		float expected[3];
	} cases[] = {
		{90, 0, 0, 1, {1, 0, 0}, {0, 1, 0}},
		{90, 1, 0, 0, {0, 1, 0}, {0, 0, 1}},
		{90, 0, 1, 0, {0, 0, 1}, {1, 0, 0}},
		{-90, 0, 0, 1, {1, 0, 0}, {0, -1, 0}},
		{180, 0, 0, 5, {1, 2, 3}, {-1, -2, 3}},  // the axis is normalised
		{120, 1, 1, 1, {1, 0, 0}, {0, 1, 0}},    // a third of a turn about the diagonal
		{0, 0, 0, 1, {4, 5, 6}, {4, 5, 6}},
	};
	for (const auto &c : cases)
	{
		matrix4x4 m;
		Matrix4x4_LoadIdentity(m);
		Matrix4x4_ConcatRotate(m, c.angle, c.x, c.y, c.z);
		float out[3];
		TransformPoint(m, c.point, out);
		ExpectNear3(out, c.expected, kTolerance, "rotated point");
		// A rotation must leave the homogeneous corner at 1.
		EXPECT_FLOAT_EQ(m[3][3], 1.0f);
	}
}

// A zero axis has no direction to normalise, so the only demand here is that no entry becomes NaN
// or infinite.
TEST(MatrixRoutines, ConcatRotateWithZeroAxisStaysFinite)
{
	matrix4x4 m;
	Matrix4x4_LoadIdentity(m);
	Matrix4x4_ConcatRotate(m, 45, 0, 0, 0);
	for (int i = 0; i < 4; i++)
	{
		for (int j = 0; j < 4; j++)
			EXPECT_TRUE(std::isfinite(m[i][j])) << i << "," << j;
	}
}

TEST(MatrixRoutines, ConcatAppliesTheRightHandTransformFirst)
{
	// m = T x R: a point is turned first, then moved.
	matrix4x4 m;
	Matrix4x4_LoadIdentity(m);
	Matrix4x4_ConcatTranslate(m, 10, 0, 0);
	// The rotation is concatenated after the translation, so it sits on the right and acts first.
	// (1,0,0) turns to (0,1,0) and then moves to (10,1,0).
	Matrix4x4_ConcatRotate(m, 90, 0, 0, 1);
	const float point[3] = {1, 0, 0};
	const float expected[3] = {10, 1, 0};
	float out[3];
	TransformPoint(m, point, out);
	ExpectNear3(out, expected, kTolerance, "T x R");
}

TEST(MatrixRoutines, ConcatIsTheFullProduct)
{
	const matrix4x4 a = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
	const matrix4x4 b = {{2, 0, 0, 1}, {0, 3, 0, 2}, {1, 0, 4, 3}, {0, 1, 0, 1}};
	// Entry [0][0] is row 0 of a times column 0 of b: 1x2 + 2x0 + 3x1 + 4x0 = 5.
	const matrix4x4 expected = {
		{5, 10, 12, 18},
		{17, 26, 28, 46},
		{29, 42, 44, 74},
		{41, 58, 60, 102},
	};
	matrix4x4 out;
	Matrix4x4_Concat(out, a, b);
	ExpectMatrixNear(out, expected, 4, "a x b");

	// The result may replace an operand.
	matrix4x4 in_place;
	memcpy(in_place, a, sizeof(in_place));
	Matrix4x4_Concat(in_place, in_place, b);
	ExpectMatrixNear(in_place, expected, 4, "a x b in place");
}

TEST(MatrixRoutines, ConcatTransformsIsTheAffineProductAndKeepsRowThree)
{
	matrix4x4 a, b;
	const float angles_a[3] = {10, 20, 30}, origin_a[3] = {1, 2, 3};
	const float angles_b[3] = {-40, 50, 60}, origin_b[3] = {-4, 5, 6};
	Matrix4x4_CreateFromEntity(a, angles_a, origin_a, 2.0f);
	Matrix4x4_CreateFromEntity(b, angles_b, origin_b, 0.5f);

	matrix4x4 full;
	Matrix4x4_Concat(full, a, b);

	matrix4x4 affine;
	// Row 3 of the output is preset to 99 to show that ConcatTransforms writes only rows 0 to 2.
	for (int j = 0; j < 4; j++)
		affine[3][j] = 99.0f;
	Matrix4x4_ConcatTransforms(affine, a, b);
	ExpectMatrixNear(affine, full, 3, "affine product");
	for (int j = 0; j < 4; j++)
		EXPECT_EQ(affine[3][j], 99.0f) << "row 3 was written";

	// Row 3 of the operands is not read: only the first three rows count.
	a[3][0] = b[3][1] = 1234.0f;
	Matrix4x4_ConcatTransforms(affine, a, b);
	ExpectMatrixNear(affine, full, 3, "affine product ignoring row 3");
}

TEST(MatrixRoutines, CreateOrthoMapsTheBoxOntoTheClipCube)
{
	matrix4x4 m;
	// Left 0, right 640, bottom 480 and top 0, with depth -99999 to 99999. Screen x maps to -1..1,
	// y is flipped so the top edge is +1, and the depth -99999 maps to z 1.
	Matrix4x4_CreateOrtho(m, 0, 640, 480, 0, -99999, 99999);
	const float corners[][2][3] = {
		{{0, 0, 0}, {-1, 1, 0}},
		{{640, 480, 0}, {1, -1, 0}},
		{{320, 240, -99999}, {0, 0, 1}},
	};
	for (const auto &c : corners)
	{
		float out[3];
		TransformPoint(m, c[0], out);
		ExpectNear3(out, c[1], 1e-4f, "ortho corner");
	}
	// With no perspective, row 3 stays 0 0 0 1, and nothing mixes x into y.
	EXPECT_EQ(m[3][0], 0.0f);
	EXPECT_EQ(m[3][3], 1.0f);
	EXPECT_EQ(m[0][1], 0.0f);
}

// Zero angles leave a plain scale of 3 on the diagonal, with the origin in column 3.
TEST(MatrixRoutines, CreateFromEntityWithoutAnglesIsScaleAndOrigin)
{
	const float angles[3] = {0, 0, 0}, origin[3] = {7, 8, 9};
	matrix4x4 m;
	Matrix4x4_CreateFromEntity(m, angles, origin, 3.0f);
	const matrix4x4 expected = {{3, 0, 0, 7}, {0, 3, 0, 8}, {0, 0, 3, 9}, {0, 0, 0, 1}};
	ExpectMatrixNear(m, expected, 4, "entity matrix");
}

TEST(MatrixRoutines, CreateFromEntityFollowsPitchYawRoll)
{
	const struct
	{
		float angles[3];
		float point[3];
		float expected[3];
	} cases[] = {
		{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw turns forward to the left
		{{90, 0, 0}, {1, 0, 0}, {0, 0, -1}},  // pitch turns forward down
		{{0, 0, 90}, {0, 1, 0}, {0, 0, 1}},   // roll turns left up
	};
	// The origin is 0, so only the rotation shows, and a positive pitch turns forward downward.
	const float origin[3] = {0, 0, 0};
	for (const auto &c : cases)
	{
		matrix4x4 m;
		Matrix4x4_CreateFromEntity(m, c.angles, origin, 1.0f);
		float out[3];
		TransformPoint(m, c.point, out);
		ExpectNear3(out, c.expected, kTolerance, "entity axis");
	}
}

TEST(MatrixRoutines, AnglesSurviveARoundTrip)
{
	const float cases[][3] = {
		{30, 45, 10},
		{0, 0, 0},
		{-60, 170, -120},
		{89, -30, 45},
		{90, 30, 0},  // looking straight up: yaw and roll are one turn, roll reads 0
		{-90, -45, 0},
	};
	// Matrix3x4_AnglesFromMatrix must give back pitch, yaw and roll within 0.001 degree. At pitch
	// ±90 the cases use roll 0, the only reading that can come back.
	const float origin[3] = {1, 2, 3};
	for (const auto &angles : cases)
	{
		matrix4x4 m;
		Matrix4x4_CreateFromEntity(m, angles, origin, 1.0f);
		float out[3];
		Matrix3x4_AnglesFromMatrix(m, out);
		ExpectNear3(out, angles, 1e-3f, "angles");
	}
}

TEST(QuaternionRoutines, FromOriginQuatMatchesTheSameRotation)
{
	// A turn by angle about a unit axis: q = (axis sin(angle/2), cos(angle/2)).
	const struct
	{
		float angle, x, y, z;
	} cases[] = {{90, 0, 0, 1}, {30, 1, 0, 0}, {200, 0.6f, 0, 0.8f}, {0, 0, 1, 0}};
	for (const auto &c : cases)
	{
		// Half the angle in radians: angle x pi / 360.
		const float half = c.angle * 3.14159265f / 360.0f;
		const float q[4] = {c.x * std::sin(half), c.y * std::sin(half), c.z * std::sin(half), std::cos(half)};
		const float origin[3] = {5, -6, 7};
		matrix4x4 from_quat;
		Matrix3x4_FromOriginQuat(from_quat, q, origin);

		matrix4x4 expected;
		Matrix4x4_LoadIdentity(expected);
		Matrix4x4_ConcatTranslate(expected, 5, -6, 7);
		Matrix4x4_ConcatRotate(expected, c.angle, c.x, c.y, c.z);
		// Only rows 0 to 2 are compared, since the translation and rotation live there.
		ExpectMatrixNear(from_quat, expected, 3, "quaternion matrix");
	}
}

// QuaternionSlerpNoAlign blends without flipping q to the near side, so the sign of q decides
// which way round the arc goes.
TEST(QuaternionRoutines, SlerpNoAlignInterpolatesTheArc)
{
	const float s45 = std::sqrt(0.5f);
	const float identity[4] = {0, 0, 0, 1};
	const float quarter_z[4] = {0, 0, s45, s45};  // 90 degrees about z
	const float eighth_z[4] = {0, 0, std::sin(3.14159265f / 8), std::cos(3.14159265f / 8)};
	const float negated_quarter_z[4] = {0, 0, -s45, -s45};  // the same turn, other sign
	const float negated_identity[4] = {0, 0, 0, -1};

	const struct
	{
		const float *p, *q;
		float t;
		float expected[4];
	} cases[] = {
		{identity, quarter_z, 0.0f, {0, 0, 0, 1}},
		{identity, quarter_z, 1.0f, {0, 0, s45, s45}},
		{identity, quarter_z, 0.5f, {eighth_z[0], eighth_z[1], eighth_z[2], eighth_z[3]}},
		{quarter_z, quarter_z, 0.3f, {0, 0, s45, s45}},  // nearly equal: a straight blend
		// q is not negated: the long way round, through w = 0 at the middle.
		{identity, negated_quarter_z, 2.0f / 3.0f, {0, 0, -1, 0}},
		// Opposite quaternions: a quarter turn off q, (-q.y, q.x, -q.w, q.z).
		{identity, negated_identity, 1.0f, {0, 0, 1, 0}},
		{identity, negated_identity, 0.5f, {0, 0, s45, 0}},
	};
	// For identity and -quarter_z the dot product is -0.707, an arc of 135 degrees. At t = 2/3 the
	// weights are sin 45 / sin 135 = 1 and sin 90 / sin 135 = 1.414. That gives w = 1 - 1.414 x
	// 0.707 = 0 and z = -1.
	for (const auto &c : cases)
	{
		float out[4];
		QuaternionSlerpNoAlign(c.p, c.q, c.t, out);
		for (int i = 0; i < 4; i++)
			EXPECT_NEAR(out[i], c.expected[i], 1e-5f) << "t " << c.t << ", component " << i;
	}
}

TEST(QuaternionRoutines, SlerpNoAlignMayWriteOverAnOperand)
{
	const float s45 = std::sqrt(0.5f);
	float p[4] = {0, 0, 0, 1};
	const float q[4] = {0, 0, s45, s45};
	// p is both input and output, and the result must still equal q at t 1.
	QuaternionSlerpNoAlign(p, q, 1.0f, p);
	for (int i = 0; i < 4; i++)
		EXPECT_NEAR(p[i], q[i], 1e-6f);
}

// Bit i of signbits is set when normal[i] is negative, so (-0.6, 0.8, 0) gives 1.
mplane_t Plane(float nx, float ny, float nz, float dist)
{
	mplane_t plane = {};
	plane.normal[0] = nx;
	plane.normal[1] = ny;
	plane.normal[2] = nz;
	plane.dist = dist;
	plane.type = 3;
	for (int i = 0; i < 3; i++)
	{
		if (plane.normal[i] < 0)
			plane.signbits |= 1 << i;
	}
	return plane;
}

// The result is 1 for in front, 2 for behind and 3 for crossing. A corner lying exactly on the
// plane counts as in front.
TEST(BoxOnPlaneSide, TellsFrontBehindAndCrossing)
{
	const struct
	{
		mplane_t plane;
		float mins[3], maxs[3];
		int expected;
	} cases[] = {
		{Plane(0, 0, 1, 0), {-1, -1, 0}, {1, 1, 1}, 1},  // touching from the front
		{Plane(0, 0, 1, 0), {-1, -1, 1}, {1, 1, 2}, 1},
		{Plane(0, 0, 1, 0), {-1, -1, -2}, {1, 1, -1}, 2},
		{Plane(0, 0, 1, 0), {-1, -1, -1}, {1, 1, 1}, 3},
		{Plane(0, 0, 1, 0), {-1, -1, -1}, {1, 1, 0}, 3},  // touching from behind counts as crossing
		{Plane(0, 0, -1, 0), {-1, -1, -2}, {1, 1, -1}, 1},
		{Plane(0, 0, -1, 0), {-1, -1, 1}, {1, 1, 2}, 2},
		{Plane(-0.6f, 0.8f, 0, 10), {-20, 10, 0}, {-10, 20, 5}, 1},
		{Plane(-0.6f, 0.8f, 0, 10), {0, -10, 0}, {10, 0, 5}, 2},
		{Plane(-0.6f, 0.8f, 0, 10), {-10, 0, 0}, {10, 20, 5}, 3},
		{Plane(-0.6f, -0.8f, 0, -5), {0, 0, 0}, {1, 1, 1}, 1},
	};
	for (const auto &c : cases)
		EXPECT_EQ(BoxOnPlaneSide(c.mins, c.maxs, &c.plane), c.expected)
			<< "plane (" << c.plane.normal[0] << ", " << c.plane.normal[1] << ", " << c.plane.normal[2] << ") "
			<< c.plane.dist;
}

// With signbits 8 the box plays no part. The expected results are those of the point (0,0,0): on
// the plane at dist 0 gives front (1), and dist 1 gives behind (2).
TEST(BoxOnPlaneSide, SignBitsAboveSevenTestTheOrigin)
{
	mplane_t plane = Plane(0, 0, 1, 0);
	plane.signbits = 8;
	const float mins[3] = {100, 100, 100}, maxs[3] = {200, 200, 200};
	EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &plane), 1);
	plane.dist = 1;
	EXPECT_EQ(BoxOnPlaneSide(mins, maxs, &plane), 2);
}

TEST(BoxOnPlaneSide, AgreesWithEveryCorner)
{
	// A fixed seed keeps the 2000 random planes and boxes the same on every run.
	std::mt19937 random(1234);
	std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
	std::uniform_real_distribution<float> component(-1.0f, 1.0f);
	for (int n = 0; n < 2000; n++)
	{
		const mplane_t plane = Plane(component(random), component(random), component(random), coordinate(random));
		float mins[3], maxs[3];
		for (int i = 0; i < 3; i++)
		{
			const float a = coordinate(random), b = coordinate(random);
			mins[i] = std::min(a, b);
			maxs[i] = std::max(a, b);
		}
		bool any_front = false, any_behind = false;
		// Bit i of the corner number picks maxs or mins on axis i, which covers all eight corners.
		// A distance at or above dist counts as front, matching the touching cases above.
		for (int corner = 0; corner < 8; corner++)
		{
			float d = 0.0f;
			for (int i = 0; i < 3; i++)
				d += plane.normal[i] * ((corner >> i) & 1 ? maxs[i] : mins[i]);
			any_front |= d >= plane.dist;
			any_behind |= d < plane.dist;
		}
		const int expected = (any_front ? 1 : 0) | (any_behind ? 2 : 0);
		ASSERT_EQ(BoxOnPlaneSide(mins, maxs, &plane), expected) << "case " << n;
	}
}

}  // namespace
