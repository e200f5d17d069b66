/*
 * Vector and angle helpers over three-float arrays, with angles in degrees stored at the PITCH,
 * YAW and ROLL indices. AngleSinCos computes the six sines and cosines once for both AngleMatrix
 * and AngleVectorsTranspose, so the two agree: the three vectors AngleVectorsTranspose writes are
 * the rows of the 3x4 matrix AngleMatrix builds. Matrices carry a fourth, translation column,
 * which both matrix builders set to zero and VectorTransform adds. The angle normalizers wrap
 * values into the -180..180 range that InterpolateAngles works in.
 */
#include "pm_shared/pm_math.h"

#include <cmath>

const vec3_t vec3_origin = {0.0f, 0.0f, 0.0f};
// Selects the eight exponent bits of an IEEE single-precision float; all of them set means
// infinity or NaN.
const int nanmask = 255 << 23;

namespace {

constexpr float kDegToRad = static_cast<float>(M_PI / 180.0);
constexpr float kRadToDeg = static_cast<float>(180.0 / M_PI);

struct SinCos
{
	float sp, cp, sy, cy, sr, cr;
};

SinCos AngleSinCos(const float *angles)
{
	SinCos s;
	float a = angles[YAW] * kDegToRad;
	s.sy = sinf(a);
	s.cy = cosf(a);
	a = angles[PITCH] * kDegToRad;
	s.sp = sinf(a);
	s.cp = cosf(a);
	a = angles[ROLL] * kDegToRad;
	s.sr = sinf(a);
	s.cr = cosf(a);
	return s;
}

// Corrects only once, so only inputs within ±540 land in -180..180; for example, 190 becomes -170.
float NormalizeAngle(float a)
{
	if (a > 180.0f)
		a -= 360.0f;
	else if (a < -180.0f)
		a += 360.0f;
	return a;
}

}  // namespace

// Truncates toward zero before masking, so 370 gives about 9.998 and -10 gives about 350.0.
float anglemod(float a)
{
	// A 16-bit grid, the way angles travel over the network.
	return (360.0f / 65536) * (static_cast<int>(a * (65536 / 360.0f)) & 65535);
}

// The three outputs equal rows 0, 1 and 2 of AngleMatrix, so dotting a vector with them rotates it
// as VectorTransform with that matrix would.
void AngleVectorsTranspose(const float *angles, float *forward, float *right, float *up)
{
	const SinCos s = AngleSinCos(angles);
	if (forward)
	{
		forward[0] = s.cp * s.cy;
		forward[1] = s.sr * s.sp * s.cy - s.cr * s.sy;
		forward[2] = s.cr * s.sp * s.cy + s.sr * s.sy;
	}
	if (right)
	{
		right[0] = s.cp * s.sy;
		right[1] = s.sr * s.sp * s.sy + s.cr * s.cy;
		right[2] = s.cr * s.sp * s.sy - s.sr * s.cy;
	}
	if (up)
	{
		up[0] = -s.sp;
		up[1] = s.sr * s.cp;
		up[2] = s.cr * s.cp;
	}
}

void AngleMatrix(const float *angles, float (*matrix)[4])
{
	const SinCos s = AngleSinCos(angles);
	// Columns: forward, -right, up.
	matrix[0][0] = s.cp * s.cy;
	matrix[1][0] = s.cp * s.sy;
	matrix[2][0] = -s.sp;
	matrix[0][1] = s.sr * s.sp * s.cy - s.cr * s.sy;
	matrix[1][1] = s.sr * s.sp * s.sy + s.cr * s.cy;
	matrix[2][1] = s.sr * s.cp;
	matrix[0][2] = s.cr * s.sp * s.cy + s.sr * s.sy;
	matrix[1][2] = s.cr * s.sp * s.sy - s.sr * s.cy;
	matrix[2][2] = s.cr * s.cp;
	matrix[0][3] = matrix[1][3] = matrix[2][3] = 0.0f;
}

// The transpose of a rotation is its inverse; the translation column stays zero.
void AngleIMatrix(const float *angles, float (*matrix)[4])
{
	float m[3][4];
	AngleMatrix(angles, m);
	for (int i = 0; i < 3; ++i)
	{
		for (int j = 0; j < 3; ++j)
			matrix[i][j] = m[j][i];
		matrix[i][3] = 0.0f;
	}
}

void NormalizeAngles(float *angles)
{
	for (int i = 0; i < 3; ++i)
		angles[i] = NormalizeAngle(angles[i]);
}

// Normalizes start and end in place; from 170 to -170 the step is NormalizeAngle(-340) = 20, so
// frac 0.5 gives 180 rather than 0.
void InterpolateAngles(float *start, float *end, float *output, float frac)
{
	NormalizeAngles(start);
	NormalizeAngles(end);
	for (int i = 0; i < 3; ++i)
	{
		// The short way round.
		const float d = NormalizeAngle(end[i] - start[i]);
		output[i] = start[i] + d * frac;
	}
	NormalizeAngles(output);
}

// Sums into a temporary so that out may be the same array as in1.
void VectorTransform(const float *in1, const float (*in2)[4], float *out)
{
	float result[3];
	for (int i = 0; i < 3; ++i)
		result[i] = in1[0] * in2[i][0] + in1[1] * in2[i][1] + in1[2] * in2[i][2] + in2[i][3];
	out[0] = result[0];
	out[1] = result[1];
	out[2] = result[2];
}

int VectorCompare(const float *v1, const float *v2)
{
	return v1[0] == v2[0] && v1[1] == v2[1] && v1[2] == v2[2] ? 1 : 0;
}

void VectorMA(const float *veca, float scale, const float *vecb, float *vecc)
{
	for (int i = 0; i < 3; ++i)
		vecc[i] = veca[i] + scale * vecb[i];
}

float _DotProduct(const float *v1, const float *v2)
{
	return v1[0] * v2[0] + v1[1] * v2[1] + v1[2] * v2[2];
}

void _VectorSubtract(const float *veca, const float *vecb, float *out)
{
	for (int i = 0; i < 3; ++i)
		out[i] = veca[i] - vecb[i];
}

void _VectorAdd(const float *veca, const float *vecb, float *out)
{
	for (int i = 0; i < 3; ++i)
		out[i] = veca[i] + vecb[i];
}

void _VectorCopy(const float *in, float *out)
{
	out[0] = in[0];
	out[1] = in[1];
	out[2] = in[2];
}

// Uses temporaries so that cross may be the same array as either input.
void CrossProduct(const float *v1, const float *v2, float *cross)
{
	const float x = v1[1] * v2[2] - v1[2] * v2[1];
	const float y = v1[2] * v2[0] - v1[0] * v2[2];
	const float z = v1[0] * v2[1] - v1[1] * v2[0];
	cross[0] = x;
	cross[1] = y;
	cross[2] = z;
}

float Length(const float *v)
{
	return sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

float Distance(const float *v1, const float *v2)
{
	vec3_t d;
	_VectorSubtract(v2, v1, d);
	return Length(d);
}

// A zero vector is left unchanged, and 0 is returned.
float VectorNormalize(float *v)
{
	const float length = Length(v);
	if (length != 0.0f)
	{
		const float inv = 1.0f / length;
		v[0] *= inv;
		v[1] *= inv;
		v[2] *= inv;
	}
	return length;
}

void VectorInverse(float *v)
{
	v[0] = -v[0];
	v[1] = -v[1];
	v[2] = -v[2];
}

void VectorScale(const float *in, float scale, float *out)
{
	out[0] = in[0] * scale;
	out[1] = in[1] * scale;
	out[2] = in[2] * scale;
}

// A vertical forward has no horizontal direction to cross with world up, so right is fixed at +x
// and up at (-forward[2], 0, 0).
void VectorMatrix(const float *forward, float *right, float *up)
{
	if (forward[0] == 0.0f && forward[1] == 0.0f)
	{
		right[0] = 1.0f;
		right[1] = 0.0f;
		right[2] = 0.0f;
		up[0] = -forward[2];
		up[1] = 0.0f;
		up[2] = 0.0f;
		return;
	}
	const vec3_t worldUp = {0.0f, 0.0f, 1.0f};
	CrossProduct(forward, worldUp, right);
	VectorNormalize(right);
	CrossProduct(right, forward, up);
	VectorNormalize(up);
}

// Both angles land in 0..360 with upward pitch positive: (1, 0, -1) gives a pitch of -45, stored
// as 315, and a straight-up vector gives pitch 90 and yaw 0.
void VectorAngles(const float *forward, float *angles)
{
	float yaw, pitch;
	if (forward[0] == 0.0f && forward[1] == 0.0f)
	{
		yaw = 0.0f;
		pitch = forward[2] > 0.0f ? 90.0f : 270.0f;
	}
	else
	{
		yaw = atan2f(forward[1], forward[0]) * kRadToDeg;
		if (yaw < 0.0f)
			yaw += 360.0f;
		const float flat = sqrtf(forward[0] * forward[0] + forward[1] * forward[1]);
		pitch = atan2f(forward[2], flat) * kRadToDeg;
		if (pitch < 0.0f)
			pitch += 360.0f;
	}
	angles[PITCH] = pitch;
	angles[YAW] = yaw;
	angles[ROLL] = 0.0f;
}

// Floor of log2 for positive input, so 10 gives 3; zero and negative inputs give 0.
int Q_log2(int val)
{
	int answer = 0;
	while (val > 1)
	{
		val >>= 1;
		++answer;
	}
	return answer;
}

float AngleBetweenVectors(const float *v1, const float *v2)
{
	const float l1 = Length(v1);
	const float l2 = Length(v2);
	if (l1 == 0.0f || l2 == 0.0f)
		return 0.0f;
	// The cosine of vectors of any length: divided before the arc cosine, and kept
	// inside its domain against rounding.
	float c = _DotProduct(v1, v2) / (l1 * l2);
	if (c > 1.0f)
		c = 1.0f;
	else if (c < -1.0f)
		c = -1.0f;
	return acosf(c) * kRadToDeg;
}
