// The matrix and plane types that the maths library reads, on top of the
// engine's vector types.
#pragma once

#include "engine/basetypes.h"

typedef vec_t matrix3x4[3][4];
typedef vec_t matrix4x4[4][4];

// A plane of the world or of the view frustum, laid out as the engine's world
// records hold it.
typedef struct mplane_s
{
	vec3_t normal;
	float dist;
	byte type;      // 0, 1, 2: the normal is exactly +1 along x, y, z; 3 otherwise
	byte signbits;  // bit k set when normal[k] < 0: picks the box corners to test
	byte pad[2];
} mplane_t;

static_assert(sizeof(mplane_t) == 20, "mplane_t is the engine's 20-byte plane");
