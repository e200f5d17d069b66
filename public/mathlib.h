// The renderer's matrix, quaternion and box-plane maths.
//
// Matrices are row-major, m[row][column], and act on column vectors (p' = M p):
// a transform's translation is column 3 and row 3 of an affine matrix is
// (0, 0, 0, 1). A matrix3x4 is the first three rows of the same layout, so a
// matrix4x4 may be passed wherever a matrix3x4 is read. Angles are degrees in
// the order pitch, yaw, roll; quaternions are (x, y, z, w).
#pragma once

#include "public/mathtypes.h"

// Small vector operations on vec3_t.
static inline float DotProduct(const float *a, const float *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
static inline void VectorCopy(const float *in, float *out)
{
	out[0] = in[0];
	out[1] = in[1];
	out[2] = in[2];
}
static inline void VectorClear(float *v) { v[0] = v[1] = v[2] = 0.0f; }
static inline void VectorSet(float *v, float x, float y, float z)
{
	v[0] = x;
	v[1] = y;
	v[2] = z;
}
static inline void VectorAdd(const float *a, const float *b, float *out)
{
	out[0] = a[0] + b[0];
	out[1] = a[1] + b[1];
	out[2] = a[2] + b[2];
}
static inline void VectorSubtract(const float *a, const float *b, float *out)
{
	out[0] = a[0] - b[0];
	out[1] = a[1] - b[1];
	out[2] = a[2] - b[2];
}
static inline void VectorScale(const float *in, float scale, float *out)
{
	out[0] = in[0] * scale;
	out[1] = in[1] * scale;
	out[2] = in[2] * scale;
}
// out = a + scale * b
static inline void VectorMA(const float *a, float scale, const float *b, float *out)
{
	out[0] = a[0] + scale * b[0];
	out[1] = a[1] + scale * b[1];
	out[2] = a[2] + scale * b[2];
}

static inline bool VectorIsNull(const float *v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// The forward, right and up axes of pitch, yaw and roll; any output may be null.
void AngleVectors(const vec3_t angles, vec3_t forward, vec3_t right, vec3_t up);

// The turn from the world's axes (x forward, y left, z up) to the GL eye's (x right,
// y up, looking down -z): rows (0, -1, 0, 0), (0, 0, 1, 0), (-1, 0, 0, 0), (0, 0, 0, 1).
void Matrix4x4_CreateModelview(matrix4x4 m);

// The full inverse of a 4x4 matrix; false (out untouched) when it has none.
bool Matrix4x4_Invert_Full(matrix4x4 out, const matrix4x4 in);

// The point v carried back through a rigid transform (rotation and translation).
void Matrix4x4_VectorITransform(const matrix4x4 m, const vec3_t v, vec3_t out);

void Matrix4x4_LoadIdentity(matrix4x4 m);

// out = a x b, the full 4x4 product. out may be a or b.
void Matrix4x4_Concat(matrix4x4 out, const matrix4x4 a, const matrix4x4 b);

// The affine product of the first three rows: out = a x b with row 3 of both
// taken as (0, 0, 0, 1). Row 3 of out is left as it was. out may be a or b.
void Matrix4x4_ConcatTransforms(matrix4x4 out, const matrix4x4 a, const matrix4x4 b);

// m = m x R, R the turn by angle degrees about the axis (x, y, z), which is
// normalised first (a zero axis is taken as it is).
void Matrix4x4_ConcatRotate(matrix4x4 m, float angle, float x, float y, float z);

// m = m x T, T the move by (x, y, z).
void Matrix4x4_ConcatTranslate(matrix4x4 m, float x, float y, float z);

// The orthographic projection of the given box onto the clip cube.
void Matrix4x4_CreateOrtho(matrix4x4 m, float left, float right, float bottom, float top, float zNear, float zFar);

// The object-to-world transform of an entity: turned by angles, scaled by scale,
// placed at origin.
void Matrix4x4_CreateFromEntity(matrix4x4 m, const vec3_t angles, const vec3_t origin, float scale);

// The rotation of the unit quaternion q, placed at origin.
void Matrix3x4_FromOriginQuat(matrix3x4 m, const vec4_t q, const vec3_t origin);

// Pitch, yaw and roll of a rotation matrix (the inverse of the entity transform
// at scale 1). Near the poles, where yaw and roll are one turn, roll is 0.
void Matrix3x4_AnglesFromMatrix(const matrix3x4 m, vec3_t angles);

// Spherical interpolation from p (t = 0) to q (t = 1). Unlike the aligning
// variant, q is never negated to take the shorter arc. out may be p or q.
void QuaternionSlerpNoAlign(const vec4_t p, const vec4_t q, float t, vec4_t out);

// 1 when the box is in front of the plane (touching counts as in front),
// 2 when behind, 3 when it crosses it.
int BoxOnPlaneSide(const vec3_t mins, const vec3_t maxs, const mplane_t *plane);
