// Scene records that the menu fills for its player-model preview and hands to the
// engine's scene rendering. The engine owns the entity; the menu writes a few fields.
#pragma once

#include "engine/basetypes.h"
#include "engine/entity_state.h"
#include "engine/records.h"
#include "engine/view_pass.h"

QORV_EXTERN_C_BEGIN

// Tag names serve as type names in C too.
typedef struct position_history_s position_history_s;
typedef struct mouth_s mouth_s;
typedef struct cl_entity_s cl_entity_s;

// One remembered position of an entity.
struct position_history_s
{
	float animtime;
	vec3_t origin;
	vec3_t angles;
};

struct mouth_s
{
	uint8_t mouthopen;
	uint8_t sndcount;
	int32_t sndavg;
};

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
	HISTORY_MAX = 64
};

struct cl_entity_s
{
	int32_t index;
	int32_t player;  // boolean
	entity_state_t baseline;
	entity_state_t prevstate;
	entity_state_t curstate;
	int32_t current_position;
	position_history_s ph[HISTORY_MAX];
	mouth_s mouth;
	latchedvars_t latched;
	float lastmove;
	vec3_t origin;
	vec3_t angles;  // pitch, yaw, roll in degrees
	vec3_t attachment[4];
	int32_t trivial_accept;
	model_t *model;
	efrag_t *efrag;
	mnode_t *topnode;
	float syncbase;
	int32_t visframe;
	colorVec cvFloorColor;
};

// Entity types for CL_CreateVisibleEntity.
enum
{
	ET_NORMAL = 0,
	ET_PLAYER = 1
};

// The effects bit that the menu sets on its preview entity.
enum
{
	EF_PREVIEW_FULLBRIGHT = 1 << 27
};

QORV_EXTERN_C_END

static_assert(offsetof(cl_entity_s, player) == 4, "cl_entity_s.player");
static_assert(offsetof(cl_entity_s, baseline) == 8, "cl_entity_s.baseline");
