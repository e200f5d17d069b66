/*
 * The engine's light records: the 256 light styles the renderer animates each
 * frame, and how many dynamic lights it reads (the light itself: engine/dlight.h).
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/dlight.h"
#include "engine/records.h"
#include "engine/studio_api.h" /* alight_t: the light of a model entity, for the alias and studio drawers */

QORV_EXTERN_C_BEGIN

enum
{
	MAX_LIGHTSTYLES = 256,
	MAX_DLIGHTS = 32
};

struct lightstyle_s
{
	char pattern[256];
	float map[256]; /* brightness steps, each 0..25 ('a' .. 'z') */
	int length;
	float value;
	qboolean interp; /* the style may be interpolated */
	float time;      /* accumulated style time in seconds */
};

QORV_EXTERN_C_END

static_assert(sizeof(lightstyle_t) == 1296, "lightstyle_t is 1296 bytes");
static_assert(offsetof(lightstyle_t, time) == 1292, "lightstyle_t.time");
