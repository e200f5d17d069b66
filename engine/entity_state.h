// One entity's state as the engine sends and predicts it: the scene uses it for every
// entity (baseline, previous and current state), the prediction as the local player's
// state. Every field is 32-bit or smaller, so the record is the same on both
// architectures.
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

// Tag names serve as type names in C too.
typedef struct entity_state_s entity_state_s;
typedef struct entity_state_s entity_state_t;

struct entity_state_s
{
	int32_t entityType;
	int32_t number;  // entity number
	float msg_time;
	int32_t messagenum;
	vec3_t origin;
	vec3_t angles;
	int32_t modelindex;
	int32_t sequence;  // animation sequence
	float frame;
	int32_t colormap;
	int16_t skin;
	int16_t solid;
	int32_t effects;  // bit flags
	float scale;
	uint8_t eflags;
	int32_t rendermode;
	int32_t renderamt;  // 0 to 255
	uint8_t rendercolor[3];
	int32_t renderfx;
	int32_t movetype;
	float animtime;
	float framerate;
	int32_t body;
	uint8_t controller[4];  // 127 is the centre
	uint8_t blending[4];
	vec3_t velocity;
	vec3_t mins;
	vec3_t maxs;
	int32_t aiment;
	int32_t owner;
	float friction;
	float gravity;
	int32_t team;
	int32_t playerclass;
	int32_t health;
	int32_t spectator;
	int32_t weaponmodel;
	int32_t gaitsequence;
	vec3_t basevelocity;
	int32_t usehull;
	int32_t oldbuttons;
	int32_t onground;
	int32_t iStepLeft;
	float flFallVelocity;
	float fov;
	int32_t weaponanim;
	vec3_t startpos;
	vec3_t endpos;
	float impacttime;
	float starttime;
	int32_t iuser[4];
	float fuser[4];
	vec3_t vuser[4];
};

QORV_EXTERN_C_END

static_assert(sizeof(entity_state_s) == 340, "entity_state_s is 340 bytes");
static_assert(offsetof(entity_state_s, origin) == 16, "entity_state_s.origin");
static_assert(offsetof(entity_state_s, oldbuttons) == 204, "entity_state_s.oldbuttons");
static_assert(offsetof(entity_state_s, vuser) == 292, "entity_state_s.vuser");
