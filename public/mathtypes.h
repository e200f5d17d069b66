// The engine's vector, matrix and plane types, as far as the maths library
// reads them.
#pragma once

#include <cstdint>

typedef float vec_t;
typedef vec_t vec3_t[3];
typedef vec_t vec4_t[4];
typedef vec_t matrix3x4[3][4];
typedef vec_t matrix4x4[4][4];

// A plane of the world or of the view frustum.
typedef struct mplane_s
{
	vec3_t normal;
	float dist;
	uint8_t type;     // 0, 1, 2: the normal is exactly +1 along x, y, z; 3 otherwise
	uint8_t signbits; // bit k set when normal[k] < 0: picks the box corners to test
	uint8_t pad[2];
} mplane_t;
