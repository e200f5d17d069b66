// Vector and Euler-angle routines of the movement code, shared by the view, the
// effects, the particles and the model renderer. Vectors are 3 floats; angles are
// (pitch, yaw, roll) in degrees; matrices are 3 rows of 4 floats (rotation in the
// first three columns, translation in the fourth). A null output of AngleVectors or
// AngleVectorsTranspose is skipped.
#pragma once

#include "engine/basetypes.h"

enum
{
	PITCH = 0,
	YAW = 1,
	ROLL = 2
};

extern const vec3_t vec3_origin;
extern const int nanmask;  // a float whose bits hold all of these is NaN or infinite

float anglemod(float a);
// AngleVectors is the utility library's (public/mathlib.h), one for every deliverable.
void AngleVectors(const float *angles, float *forward, float *right, float *up);
void AngleVectorsTranspose(const float *angles, float *forward, float *right, float *up);
void AngleMatrix(const float *angles, float (*matrix)[4]);
void AngleIMatrix(const float *angles, float (*matrix)[4]);
void NormalizeAngles(float *angles);
void InterpolateAngles(float *start, float *end, float *output, float frac);
void VectorTransform(const float *in1, const float (*in2)[4], float *out);
int VectorCompare(const float *v1, const float *v2);
void VectorMA(const float *veca, float scale, const float *vecb, float *vecc);
float _DotProduct(const float *v1, const float *v2);
void _VectorSubtract(const float *veca, const float *vecb, float *out);
void _VectorAdd(const float *veca, const float *vecb, float *out);
void _VectorCopy(const float *in, float *out);
void CrossProduct(const float *v1, const float *v2, float *cross);
float Length(const float *v);
float Distance(const float *v1, const float *v2);
float VectorNormalize(float *v);
void VectorInverse(float *v);
void VectorScale(const float *in, float scale, float *out);
void VectorMatrix(const float *forward, float *right, float *up);
void VectorAngles(const float *forward, float *angles);
int Q_log2(int val);
float AngleBetweenVectors(const float *v1, const float *v2);
