// Stand-in for the entity-state processing until it is built: it keeps the observer
// globals of the local player, which the match HUD reads.
#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/player_info.h"
#include "engine/entity_state.h"
#include "engine/cl_entity.h"

void HUD_ProcessPlayerState(entity_state_t *dst, const entity_state_t *src)
{
	if (dst == nullptr || src == nullptr || gEngfuncs.GetLocalPlayer == nullptr)
		return;
	const cl_entity_t *player = gEngfuncs.GetLocalPlayer();
	if (player == nullptr || dst->number != player->index)
		return;
	for (int i = 0; i < 3; ++i)
		dst->iuser[i] = src->iuser[i];
	g_iUser1 = src->iuser[0];
	g_iUser2 = src->iuser[1];
	g_iUser3 = src->iuser[2];
	if (IsPlayerIndex(dst->number))
		g_iTeamNumber = g_PlayerExtraInfo[dst->number].teamnumber;
}
