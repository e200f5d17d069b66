/*
 * The view record: the engine fills it before every view it draws, hands it to the
 * client's V_CalcRefdef and reads the eye and the viewport back. The client may ask
 * for one more view of the same frame (an inset) by leaving nextView set.
 *
 * The field order is the engine's and ours alike, shared with the stand-in engine: the
 * numbers and vectors come first, each 32 bits wide, and the one pointer (movevars) last,
 * so every field before it lies at the same offset on both architectures.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/player_move.h"

QORV_EXTERN_C_BEGIN

typedef struct ref_params_s ref_params_s;

struct ref_params_s
{
	/* What the client writes: the eye, its angles and their basis. */
	vec3_t vieworg;
	vec3_t viewangles;
	vec3_t forward, right, up;

	/* The frame. */
	float frametime;
	float time;
	int32_t intermission;

	/* The predicted player. */
	int32_t onground;   /* 1 on the ground, -1 in the air */
	int32_t waterlevel; /* 0 dry .. 3 eyes under */
	vec3_t simvel;
	vec3_t simorg;
	vec3_t viewheight;
	vec3_t cl_viewangles; /* the player's own angles */
	int32_t health;
	vec3_t crosshairangle;
	float viewsize; /* the screen size setting, 120 full */
	vec3_t punchangle;

	/* The game. */
	int32_t maxclients;
	int32_t viewentity; /* the entity seen through; a camera above maxclients */
	int32_t max_entities;
	int32_t hardware;  /* 1 on a hardware renderer */
	int32_t smoothing; /* 1 while the engine smooths the predicted origin */

	/* The view drawn. */
	int32_t viewport[4]; /* x, y, width, height in pixels */
	int32_t nextView;    /* left non-zero: the engine calls again for another view */
	int32_t onlyClientDraw;

	movevars_t *movevars;
};

QORV_EXTERN_C_END

static_assert(offsetof(ref_params_s, frametime) == 60, "ref_params_s.frametime");
static_assert(offsetof(ref_params_s, simorg) == 92, "ref_params_s.simorg");
static_assert(offsetof(ref_params_s, health) == 128, "ref_params_s.health");
static_assert(offsetof(ref_params_s, maxclients) == 160, "ref_params_s.maxclients");
static_assert(offsetof(ref_params_s, viewport) == 180, "ref_params_s.viewport");
static_assert(sizeof(void *) != 4 || offsetof(ref_params_s, movevars) == 204, "ref_params_s.movevars on i386");
static_assert(sizeof(void *) != 8 || offsetof(ref_params_s, movevars) == 208, "ref_params_s.movevars on x86_64");
static_assert(sizeof(void *) != 4 || sizeof(ref_params_s) == 208, "ref_params_s is 208 bytes on i386");
static_assert(sizeof(void *) != 8 || sizeof(ref_params_s) == 216, "ref_params_s is 216 bytes on x86_64");
