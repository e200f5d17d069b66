/*
 * Turns angles into quaternions, blends quaternions, turns them into rotation matrices, and chains
 * 3x4 transforms.
 */
#include "cl_dll/studio/studio_util.h"

#include <cmath>

#include "public/mathlib.h"

void AngleQuaternion(const float *angles, float *q)
{
	// Each angle is halved because a quaternion holds half its rotation; the three angles turn
	// about x, y and z.
	const float sr = std::sin(angles[0] * 0.5f), cr = std::cos(angles[0] * 0.5f);
	const float sp = std::sin(angles[1] * 0.5f), cp = std::cos(angles[1] * 0.5f);
	const float sy = std::sin(angles[2] * 0.5f), cy = std::cos(angles[2] * 0.5f);
	q[0] = sr * cp * cy - cr * sp * sy;
	q[1] = cr * sp * cy + sr * cp * sy;
	q[2] = cr * cp * sy - sr * sp * cy;
	q[3] = cr * cp * cy + sr * sp * sy;
}

void QuaternionSlerp(const float *p, float *q, float t, float *qt)
{
	// a and b are the squared distances from p to q and to -q. For example, p=(0,0,0,1) and
	// q=(0,0,0,-1) give a=4 and b=0, so q is flipped.
	float a = 0, b = 0;
	for (int i = 0; i < 4; ++i)
	{
		a += (p[i] - q[i]) * (p[i] - q[i]);
		b += (p[i] + q[i]) * (p[i] + q[i]);
	}
	if (a > b)
	{
		for (int i = 0; i < 4; ++i)
			q[i] = -q[i];
	}

	QuaternionSlerpNoAlign(p, q, t, qt);
}

void QuaternionMatrix(const float *q, float (*matrix)[4])
{
	const float x = q[0], y = q[1], z = q[2], w = q[3];
	matrix[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
	matrix[1][0] = 2.0f * x * y + 2.0f * w * z;
	matrix[2][0] = 2.0f * x * z - 2.0f * w * y;
	matrix[0][1] = 2.0f * x * y - 2.0f * w * z;
	matrix[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
	matrix[2][1] = 2.0f * y * z + 2.0f * w * x;
	matrix[0][2] = 2.0f * x * z + 2.0f * w * y;
	matrix[1][2] = 2.0f * y * z - 2.0f * w * x;
	matrix[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

void ConcatTransforms(const float (*in1)[4], const float (*in2)[4], float (*out)[4])
{
	for (int i = 0; i < 3; ++i)
	{
		for (int j = 0; j < 4; ++j)
		{
			out[i][j] = in1[i][0] * in2[0][j] + in1[i][1] * in2[1][j] + in1[i][2] * in2[2][j];
		}
		// The loop at j=3 only rotated in2's translation, so in1's own translation is added here.
		out[i][3] += in1[i][3];
	}
}
