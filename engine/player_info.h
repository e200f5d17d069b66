/*
 * The engine's record of one player slot as the studio drawing sees it
 * (engine_studio_api_t PlayerInfo): who the player is, the model and colours
 * the player asked for, and the leg animation the client keeps from frame to
 * frame. Every field is 32-bit or smaller, so the record is the same on both
 * architectures.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

typedef struct player_info_s player_info_t;

struct player_info_s
{
	int32_t userid;
	char name[32];
	int32_t spectator;
	int32_t ping;
	int32_t packet_loss;
	char model[64]; /* the player's model name, "" for none */
	int32_t topcolor;
	int32_t bottomcolor;

	/* Kept by the client's player drawing between frames. */
	int32_t renderframe; /* render frame of the last gait estimate */
	int32_t gaitsequence;
	float gaitframe;
	float gaityaw; /* degrees */
	vec3_t prevgaitorigin;
};

QORV_EXTERN_C_END

static_assert(sizeof(player_info_t) == 148, "player_info_t is 148 bytes");
static_assert(offsetof(player_info_t, model) == 48, "player_info_t.model");
static_assert(offsetof(player_info_t, renderframe) == 120, "player_info_t.renderframe");
static_assert(offsetof(player_info_t, prevgaitorigin) == 136, "player_info_t.prevgaitorigin");
