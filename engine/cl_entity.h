/*
 * The engine's record of one entity in the client's world, as the engine fills it
 * each frame and hands it to the client, the renderer and the menu's preview: its
 * three states, its position history, its mouth and latched animation state, where it
 * is drawn and with what model. The engine owns every record; readers write only the
 * fields their part of the frame owns.
 *
 * The numbers are 32-bit or smaller; the three pointers (model, efrag, topnode) sit
 * together after trivial_accept, so every field up to trivial_accept lies at the same
 * offset on both architectures.
 */
#pragma once

#include "engine/basetypes.h"
#include "engine/entity_state.h"
#include "engine/records.h"

QORV_EXTERN_C_BEGIN

/* Tag names serve as type names in C too. */
typedef struct position_history_s position_history_s;
typedef struct mouth_s mouth_s;
typedef struct latchedvars_s latchedvars_s;
typedef struct cl_entity_s cl_entity_s;

/* One remembered position of an entity. */
struct position_history_s
{
	float animtime;
	vec3_t origin;
	vec3_t angles;
};

/* The mouth of a talking model, moved by the sound it plays. */
struct mouth_s
{
	uint8_t mouthopen; /* 0 shut .. 255 wide open */
	uint8_t sndcount;
	int32_t sndavg;
};

/* The animation state the entity had before its last change, for blending into the new. */
struct latchedvars_s
{
	float prevanimtime;
	float sequencetime;
	uint8_t prevseqblending[2];
	vec3_t prevorigin;
	vec3_t prevangles;
	int32_t prevsequence;
	float prevframe;
	uint8_t prevcontroller[4];
	uint8_t prevblending[2];
};
typedef struct latchedvars_s latchedvars_t;

enum
{
	HISTORY_MAX = 64 /* positions in ph */
};

struct cl_entity_s
{
	int32_t index;  /* the entity number */
	int32_t player; /* boolean */
	entity_state_t baseline;
	entity_state_t prevstate;
	entity_state_t curstate;
	int32_t current_position; /* the newest entry of ph */
	position_history_s ph[HISTORY_MAX];
	mouth_s mouth;
	latchedvars_t latched;
	float lastmove;
	vec3_t origin;
	vec3_t angles; /* pitch, yaw, roll in degrees */
	vec3_t attachment[4];
	int32_t trivial_accept;
	model_t *model; /* null = nothing to draw */
	efrag_t *efrag;
	mnode_t *topnode;
	float syncbase;
	int32_t visframe;
	colorVec cvFloorColor;
};

QORV_EXTERN_C_END

static_assert(sizeof(position_history_s) == 28, "position_history_s is 28 bytes");
static_assert(sizeof(mouth_s) == 8, "mouth_s is 8 bytes");
static_assert(sizeof(latchedvars_s) == 52, "latchedvars_s is 52 bytes");
static_assert(offsetof(cl_entity_s, player) == 4, "cl_entity_s.player");
static_assert(offsetof(cl_entity_s, baseline) == 8, "cl_entity_s.baseline");
static_assert(offsetof(cl_entity_s, curstate) == 688, "cl_entity_s.curstate");
static_assert(offsetof(cl_entity_s, ph) == 1032, "cl_entity_s.ph");
static_assert(offsetof(cl_entity_s, latched) == 2832, "cl_entity_s.latched");
static_assert(offsetof(cl_entity_s, trivial_accept) == 2960, "cl_entity_s.trivial_accept");
static_assert(sizeof(void *) != 4 || offsetof(cl_entity_s, model) == 2964, "cl_entity_s.model on i386");
static_assert(sizeof(void *) != 4 || offsetof(cl_entity_s, cvFloorColor) == 2984, "cl_entity_s.cvFloorColor on i386");
static_assert(sizeof(void *) != 4 || sizeof(cl_entity_s) == 3000, "cl_entity_s is 3000 bytes on i386");
static_assert(sizeof(void *) != 8 || offsetof(cl_entity_s, model) == 2968, "cl_entity_s.model on x86_64");
static_assert(sizeof(void *) != 8 || sizeof(cl_entity_s) == 3016, "cl_entity_s is 3016 bytes on x86_64");
