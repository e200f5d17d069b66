/*
 * Builds and combines the renderer's row-major matrices, converts between angles, quaternions and
 * matrices, and tests boxes against planes. All trigonometry goes through SinCosDegrees, which
 * works in double precision; results are rounded to float only when stored. The product helpers
 * form their result in a local temporary and copy it out at the end, which is what lets an output
 * alias an input, and ConcatRotate and ConcatTranslate rely on this by calling Concat with m as
 * both output and input. No function keeps state between calls.
 */
#include "public/mathlib.h"

#include <cmath>
#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;
const double kDegToRad = kPi / 180.0;
const double kRadToDeg = 57.29577951308232;

// Converts degrees to radians in double, so sines and cosines keep double precision until the
// callers round them.
void SinCosDegrees(float degrees, double *s, double *c)
{
	const double radians = degrees * kDegToRad;
	*s = std::sin(radians);
	*c = std::cos(radians);
}

}  // namespace

void Matrix4x4_LoadIdentity(matrix4x4 m)
{
	for (int i = 0; i < 4; i++)
	{
		for (int j = 0; j < 4; j++)
			m[i][j] = i == j ? 1.0f : 0.0f;
	}
}

void Matrix4x4_Concat(matrix4x4 out, const matrix4x4 a, const matrix4x4 b)
{
	matrix4x4 result;
	for (int i = 0; i < 4; i++)
	{
		for (int j = 0; j < 4; j++)
			result[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
	}
	// Copying only after the whole product is formed lets out be a or b; writing in place would
	// read entries already overwritten.
	memcpy(out, result, sizeof(result));
}

// Row 3 of both inputs is taken as (0, 0, 0, 1), so a's translation column is simply added after
// rotating b's columns.
void Matrix4x4_ConcatTransforms(matrix4x4 out, const matrix4x4 a, const matrix4x4 b)
{
	float result[3][4];
	for (int i = 0; i < 3; i++)
	{
		for (int j = 0; j < 4; j++)
			result[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
		result[i][3] += a[i][3];
	}
	// sizeof(result) covers three rows, so row 3 of out keeps its old values.
	memcpy(out, result, sizeof(result));
}

void Matrix4x4_ConcatRotate(matrix4x4 m, float angle, float x, float y, float z)
{
	const float length = std::sqrt(x * x + y * y + z * z);
	// A zero axis is kept as it is: the 3x3 part of the turn then has c on its diagonal and zeros
	// elsewhere, a uniform scale by cos(angle).
	if (length != 0.0f)
	{
		x /= length;
		y /= length;
		z /= length;
	}

	double sd, cd;
	SinCosDegrees(angle, &sd, &cd);
	const float s = static_cast<float>(sd);
	const float c = static_cast<float>(cd);

	// Rotation by angle about the unit axis; multiplied on the right, it turns points before m's
	// existing transform applies.
	matrix4x4 turn = {
		{x * x + (1 - x * x) * c, (1 - c) * x * y - z * s, (1 - c) * x * z + y * s, 0},
		{(1 - c) * x * y + z * s, y * y + (1 - y * y) * c, (1 - c) * y * z - x * s, 0},
		{(1 - c) * x * z - y * s, (1 - c) * y * z + x * s, z * z + (1 - z * z) * c, 0},
		{0, 0, 0, 1},
	};
	Matrix4x4_Concat(m, m, turn);
}

void Matrix4x4_ConcatTranslate(matrix4x4 m, float x, float y, float z)
{
	matrix4x4 move = {
		{1, 0, 0, x},
		{0, 1, 0, y},
		{0, 0, 1, z},
		{0, 0, 0, 1},
	};
	Matrix4x4_Concat(m, m, move);
}

// Maps left..right and bottom..top to -1..1, and z = -zNear to -1 and z = -zFar to 1; e.g. left 0
// and right 640 send x 0 to -1 and x 640 to 1. Needs each pair of bounds to differ.
void Matrix4x4_CreateOrtho(matrix4x4 m, float left, float right, float bottom, float top, float zNear, float zFar)
{
	memset(m, 0, sizeof(matrix4x4));
	m[0][0] = 2.0f / (right - left);
	m[1][1] = 2.0f / (top - bottom);
	m[2][2] = -2.0f / (zFar - zNear);
	m[0][3] = -(right + left) / (right - left);
	m[1][3] = -(top + bottom) / (top - bottom);
	m[2][3] = -(zFar + zNear) / (zFar - zNear);
	m[3][3] = 1.0f;
}

void Matrix4x4_CreateFromEntity(matrix4x4 m, const vec3_t angles, const vec3_t origin, float scale)
{
	// One general path: with zero roll or pitch the sines are exactly 0 and the
	// cosines exactly 1, so it gives what a shortcut would.
	double sp, cp, sy, cy, sr, cr;
	SinCosDegrees(angles[0], &sp, &cp);
	SinCosDegrees(angles[1], &sy, &cy);
	SinCosDegrees(angles[2], &sr, &cr);

	// scale multiplies only the rotation part; the origin column is stored unscaled.
	m[0][0] = static_cast<float>(scale * (cp * cy));
	m[0][1] = static_cast<float>(scale * (sr * sp * cy - cr * sy));
	m[0][2] = static_cast<float>(scale * (cr * sp * cy + sr * sy));
	m[0][3] = origin[0];
	m[1][0] = static_cast<float>(scale * (cp * sy));
	m[1][1] = static_cast<float>(scale * (sr * sp * sy + cr * cy));
	m[1][2] = static_cast<float>(scale * (cr * sp * sy - sr * cy));
	m[1][3] = origin[1];
	m[2][0] = static_cast<float>(scale * -sp);
	m[2][1] = static_cast<float>(scale * (sr * cp));
	m[2][2] = static_cast<float>(scale * (cr * cp));
	m[2][3] = origin[2];
	m[3][0] = 0.0f;
	m[3][1] = 0.0f;
	m[3][2] = 0.0f;
	m[3][3] = 1.0f;
}

// Nothing normalises q, so a quaternion that is not unit length also scales the result.
void Matrix3x4_FromOriginQuat(matrix3x4 m, const vec4_t q, const vec3_t origin)
{
	const float x = q[0], y = q[1], z = q[2], w = q[3];

	m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
	m[0][1] = 2.0f * x * y - 2.0f * w * z;
	m[0][2] = 2.0f * x * z + 2.0f * w * y;
	m[0][3] = origin[0];
	m[1][0] = 2.0f * x * y + 2.0f * w * z;
	m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
	m[1][2] = 2.0f * y * z - 2.0f * w * x;
	m[1][3] = origin[1];
	m[2][0] = 2.0f * x * z - 2.0f * w * y;
	m[2][1] = 2.0f * y * z + 2.0f * w * x;
	m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
	m[2][3] = origin[2];
}

void Matrix3x4_AnglesFromMatrix(const matrix3x4 m, vec3_t angles)
{
	// d is |cos pitch|, read from the first column, which CreateFromEntity fills with (cp*cy,
	// cp*sy, -sp).
	const double d = std::sqrt(static_cast<double>(m[0][0]) * m[0][0] + static_cast<double>(m[1][0]) * m[1][0]);

	angles[0] = static_cast<float>(std::atan2(-m[2][0], d) * kRadToDeg);
	// Below 0.001 pitch is near ±90 degrees, where yaw and roll act alike, so roll is set to 0 and
	// yaw is read from the second column: with roll 0, m[0][1] = -sy and m[1][1] = cy.
	if (d > 0.001)
	{
		angles[1] = static_cast<float>(std::atan2(m[1][0], m[0][0]) * kRadToDeg);
		angles[2] = static_cast<float>(std::atan2(m[2][1], m[2][2]) * kRadToDeg);
	}
	else
	{
		angles[1] = static_cast<float>(std::atan2(-m[0][1], m[1][1]) * kRadToDeg);
		angles[2] = 0.0f;
	}
}

void QuaternionSlerpNoAlign(const vec4_t p, const vec4_t q, float t, vec4_t out)
{
	// cosom near 1 takes the straight blend, near -1 the quarter-turn branch, and anything else
	// the weights sin((1-t)ω)/sin ω and sin(tω)/sin ω.
	const float cosom = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
	float result[4];

	if (1.0f + cosom > 0.000001f)
	{
		float a, b;
		if (1.0f - cosom > 0.000001f)
		{
			const float omega = std::acos(cosom);
			const float sinom = std::sin(omega);
			a = std::sin((1.0f - t) * omega) / sinom;
			b = std::sin(t * omega) / sinom;
		}
		else
		{
			// Nearly the same rotation: a straight blend is as good and cannot
			// divide by a vanishing sine.
			a = 1.0f - t;
			b = t;
		}
		for (int i = 0; i < 4; i++)
			result[i] = a * p[i] + b * q[i];
	}
	else
	{
		// Opposite quaternions: go through a rotation a quarter turn off q.
		const float half_pi = static_cast<float>(kPi / 2.0);
		const float a = std::sin((1.0f - t) * half_pi);
		const float b = std::sin(t * half_pi);
		result[0] = a * p[0] + b * -q[1];
		result[1] = a * p[1] + b * q[0];
		result[2] = a * p[2] + b * -q[3];
		result[3] = q[2];
	}
	memcpy(out, result, sizeof(result));
}

// Example: normal (0, 0, 1), dist 0, box z from -1 to 1: signbits 0, d1 = 1 and d2 = -1, so both
// bits are set and the result is 3.
int BoxOnPlaneSide(const vec3_t mins, const vec3_t maxs, const mplane_t *plane)
{
	// d1 is the corner farthest along the normal, d2 the one farthest against it;
	// the sign bits say which of mins and maxs gives each component.
	float d1 = 0.0f, d2 = 0.0f;
	if (plane->signbits < 8)
	{
		for (int i = 0; i < 3; i++)
		{
			const bool negative = (plane->signbits >> i) & 1;
			d1 += plane->normal[i] * (negative ? mins[i] : maxs[i]);
			d2 += plane->normal[i] * (negative ? maxs[i] : mins[i]);
		}
	}

	int sides = 0;
	// Bit 1 means the corner farthest along the normal reaches the plane; bit 2 means the corner
	// farthest against it lies behind.
	if (d1 >= plane->dist)
		sides = 1;
	if (d2 < plane->dist)
		sides |= 2;
	return sides;
}

// At zero angles, forward is (1, 0, 0), right (0, -1, 0) and up (0, 0, 1).
void AngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up)
{
	double sp, cp, sy, cy, sr, cr;
	SinCosDegrees(angles[0], &sp, &cp);
	SinCosDegrees(angles[1], &sy, &cy);
	SinCosDegrees(angles[2], &sr, &cr);
	if (forward != nullptr)
	{
		forward[0] = static_cast<float>(cp * cy);
		forward[1] = static_cast<float>(cp * sy);
		forward[2] = static_cast<float>(-sp);
	}
	if (right != nullptr)
	{
		right[0] = static_cast<float>(-sr * sp * cy + cr * sy);
		right[1] = static_cast<float>(-sr * sp * sy - cr * cy);
		right[2] = static_cast<float>(-sr * cp);
	}
	if (up != nullptr)
	{
		up[0] = static_cast<float>(cr * sp * cy + sr * sy);
		up[1] = static_cast<float>(cr * sp * sy - sr * cy);
		up[2] = static_cast<float>(cr * cp);
	}
}

void Matrix4x4_CreateModelview(matrix4x4 m)
{
	static const float rows[4][4] = {{0, -1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}};
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			m[i][j] = rows[i][j];
}

// Works on the block [in | I]: the row operations turn the left half into I, which leaves the
// inverse in the right half.
bool Matrix4x4_Invert_Full(matrix4x4 out, const matrix4x4 in)
{
	// Gauss-Jordan elimination with partial pivoting, in double precision.
	double a[4][8];
	for (int i = 0; i < 4; ++i)
	{
		for (int j = 0; j < 4; ++j)
		{
			a[i][j] = in[i][j];
			a[i][j + 4] = i == j ? 1.0 : 0.0;
		}
	}
	for (int col = 0; col < 4; ++col)
	{
		int pivot = col;
		for (int r = col + 1; r < 4; ++r)
			if (fabs(a[r][col]) > fabs(a[pivot][col]))
				pivot = r;
		// A pivot smaller than 1e-12 counts as singular; returning here, before any write, leaves
		// out untouched.
		if (fabs(a[pivot][col]) < 1e-12)
			return false;
		if (pivot != col)
			for (int j = 0; j < 8; ++j)
			{
				const double t = a[col][j];
				a[col][j] = a[pivot][j];
				a[pivot][j] = t;
			}
		const double inv = 1.0 / a[col][col];
		for (int j = 0; j < 8; ++j)
			a[col][j] *= inv;
		for (int r = 0; r < 4; ++r)
		{
			// Clears column col from every other row; rows already zero there are skipped.
			if (r == col || a[r][col] == 0.0)
				continue;
			const double f = a[r][col];
			for (int j = 0; j < 8; ++j)
				a[r][j] -= f * a[col][j];
		}
	}
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			out[i][j] = static_cast<float>(a[i][j + 4]);
	return true;
}

// Subtracts the translation, then multiplies by the transpose of the 3x3 part, which undoes the
// rotation only when that part is orthonormal.
void Matrix4x4_VectorITransform(const matrix4x4 m, const vec3_t v, vec3_t out)
{
	const float d[3] = {v[0] - m[0][3], v[1] - m[1][3], v[2] - m[2][3]};
	for (int i = 0; i < 3; ++i)
		out[i] = d[0] * m[0][i] + d[1] * m[1][i] + d[2] * m[2][i];
}
