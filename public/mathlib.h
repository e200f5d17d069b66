// The renderer's matrix, quaternion and box-plane maths.
//
// Matrices are row-major, m[row][column], and act on column vectors (p' = M p):
// a transform's translation is column 3 and row 3 of an affine matrix is
// (0, 0, 0, 1). A matrix3x4 is the first three rows of the same layout, so a
// matrix4x4 may be passed wherever a matrix3x4 is read. Angles are degrees in
// the order pitch, yaw, roll; quaternions are (x, y, z, w).
#pragma once

#include "public/mathtypes.h"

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
