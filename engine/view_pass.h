/*
 * One view pass of the scene renderer: the engine hands it to the renderer for
 * every view it draws, and the menu fills one for its player-model preview. Both
 * tables pass it, so its fields are here, apart from either.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

typedef struct ref_viewpass_s ref_viewpass_s;

struct ref_viewpass_s
{
	int32_t viewport[4]; /* x, y, width, height in window pixels, origin top-left */
	vec3_t vieworigin;
	vec3_t viewangles;
	int32_t viewentity;
	float fov_x, fov_y; /* degrees */
	int32_t flags;      /* VIEWPASS_* */
};

/* Bits of ref_viewpass_t.flags. */
enum
{
	VIEWPASS_DRAW_WORLD = 1,
	VIEWPASS_ENV_SHOT = 2,
	VIEWPASS_OVERVIEW = 4,
	VIEWPASS_CLIENT_ONLY = 8
};

QORV_EXTERN_C_END

static_assert(sizeof(ref_viewpass_s) == 56, "ref_viewpass_s is 56 bytes");
static_assert(offsetof(ref_viewpass_s, viewentity) == 40, "ref_viewpass_s.viewentity");
