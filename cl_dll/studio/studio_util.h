// Quaternion and 3x4 matrix routines of the studio renderer. Quaternions are (x, y, z, w);
// matrices are 3 rows of (three rotation entries, translation); angles in radians.
#pragma once

void AngleQuaternion(const float *angles, float *q);
// Mixes q into p by t along the shorter arc; q is negated in place when that is shorter.
void QuaternionSlerp(const float *p, float *q, float t, float *qt);
// Writes the rotation part only; the translation column is left as it is.
void QuaternionMatrix(const float *q, float (*matrix)[4]);
// out = in1 x in2 as affine transforms.
void ConcatTransforms(const float (*in1)[4], const float (*in2)[4], float (*out)[4]);
