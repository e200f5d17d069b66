/*
 * The engine's dynamic light: a point light the engine owns and ages, handed out by the
 * effects table's CL_AllocDlight (a key of 0 takes a free slot). The light ends when the
 * client time passes die.
 */
#pragma once

#include "engine/model.h" /* color24 */
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

struct dlight_s
{
	vec3_t origin;
	float radius;
	color24 color;
	float die; /* client time at which it ends */
	float decay;
	float minlight;
	int key;
	qboolean dark;
};

QORV_EXTERN_C_END

static_assert(sizeof(dlight_t) == 40, "dlight_t is 40 bytes");
static_assert(offsetof(dlight_t, die) == 20, "dlight_t.die");
static_assert(offsetof(dlight_t, key) == 32, "dlight_t.key");
