// Which entities are drawn, and what the networked records carry into the prediction.
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/entity/entity.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "game_shared/voice_status_hud.h"
#include "engine/local_state.h"

// Zero at start. HUD_ProcessPlayerState writes entries 1 to 63 from each player's iuser[3], and
// HUD_AddEntity reads them. Entry 0 is never written.
int iOnTrain[kMaxTrainRiders];

namespace {

// True for observer mode 4, or when the picture-in-picture cvar exists and holds 3. HUD_AddEntity
// calls it only after g_iUser1 is known to be non-zero.
bool WatchesInEye()
{
	return g_iUser1 == 4 || (gHUD.m_Spectator.m_pip && gHUD.m_Spectator.m_pip->value == 3.0f);
}

void Copy3(float *dst, const float *src) { std::memcpy(dst, src, 3 * sizeof(float)); }

}  // namespace

// Returns 0 to leave the entity undrawn and 1 to draw it. A null entity is never drawn.
int HUD_AddEntity(int type, cl_entity_t *ent, const char *modelname)
{
	if (ent == nullptr)
		return 0;
	// Players on trains are drawn where the server put them, not interpolated.
	if ((type == 0 || type == 1) && ent->player && IsTrainRiderIndex(ent->index) && iOnTrain[ent->index])
	{
		Copy3(ent->origin, ent->curstate.origin);
		Copy3(ent->angles, ent->curstate.angles);
	}
	// With no observer mode set, every entity is drawn and the spectator overview is not fed.
	if (g_iUser1 == 0)
		return 1;
	// Each entity reaches the overview before the in-eye test, so even the hidden watched player
	// still appears on it.
	gHUD.m_Spectator.AddOverviewEntity(type, ent, modelname);
	// The watched player is not drawn over a first-person view.
	if (WatchesInEye())
		return ent->index == g_iUser2 ? 0 : 1;
	return 1;
}

// The local player's networked state takes its origin and its four iuser values from the client
// data. client iuser1 to iuser4 go to iuser[0] to iuser[3].
void HUD_TxferLocalOverrides(entity_state_t *state, const clientdata_t *client)
{
	if (state == nullptr || client == nullptr)
		return;
	Copy3(state->origin, client->origin);
	state->iuser[0] = client->iuser1;
	state->iuser[1] = client->iuser2;
	state->iuser[2] = client->iuser3;
	state->iuser[3] = client->iuser4;
}

// Copies player fields one by one into the state being built. The observer fields and the observer
// globals are taken only for the local player.
void HUD_ProcessPlayerState(entity_state_t *dst, const entity_state_t *src)
{
	if (dst == nullptr || src == nullptr)
		return;
	Copy3(dst->origin, src->origin);
	Copy3(dst->angles, src->angles);
	Copy3(dst->velocity, src->velocity);
	dst->frame = src->frame;
	dst->modelindex = src->modelindex;
	dst->skin = src->skin;
	dst->effects = src->effects;
	dst->weaponmodel = src->weaponmodel;
	dst->movetype = src->movetype;
	dst->sequence = src->sequence;
	dst->animtime = src->animtime;
	dst->solid = src->solid;
	dst->rendermode = src->rendermode;
	dst->renderamt = src->renderamt;
	std::memcpy(dst->rendercolor, src->rendercolor, sizeof(dst->rendercolor));
	dst->renderfx = src->renderfx;
	dst->framerate = src->framerate;
	dst->body = src->body;
	std::memcpy(dst->controller, src->controller, sizeof(dst->controller));
	// Only the first two blends are the player's; the others stay the engine's.
	dst->blending[0] = src->blending[0];
	dst->blending[1] = src->blending[1];
	Copy3(dst->basevelocity, src->basevelocity);
	dst->friction = src->friction;
	dst->gravity = src->gravity;
	dst->gaitsequence = src->gaitsequence;
	dst->spectator = src->spectator;
	dst->usehull = src->usehull;
	dst->playerclass = src->playerclass;
	dst->team = src->team;
	dst->colormap = src->colormap;

	// GetLocalPlayer is tested as a function pointer before the call. Without it, the local-player
	// block is skipped.
	const cl_entity_t *player = gEngfuncs.GetLocalPlayer ? gEngfuncs.GetLocalPlayer() : nullptr;
	if (player != nullptr && dst->number == player->index)
	{
		// The team number comes from g_PlayerExtraInfo only for an index that IsPlayerIndex
		// accepts. Otherwise g_iTeamNumber keeps its last value.
		if (IsPlayerIndex(dst->number))
			g_iTeamNumber = g_PlayerExtraInfo[dst->number].teamnumber;
		for (int i = 0; i < 3; ++i)
			dst->iuser[i] = src->iuser[i];
		// These globals drive the spectator tests in HUD_AddEntity and in the muzzle flash code,
		// so they follow the local player's latest record.
		g_iUser1 = src->iuser[0];
		g_iUser2 = src->iuser[1];
		g_iUser3 = src->iuser[2];
	}
	dst->fuser[1] = src->fuser[1];
	// This range is narrower than IsTrainRiderIndex, so entry 0 and entries 64 and above are never
	// written here.
	if (src->number >= 1 && src->number <= 63)
		iOnTrain[src->number] = src->iuser[3];
}

// Carries the fields that the prediction does not produce from the previous frame's records (pps,
// ppcd, pwd) into the new ones. Each pair is handled only when both of its pointers are non-null.
void HUD_TxferPredictionData(entity_state_t *ps, const entity_state_t *pps, clientdata_t *pcd, const clientdata_t *ppcd,
	weapon_data_t *wd, const weapon_data_t *pwd)
{
	if (ps && pps)
	{
		ps->oldbuttons = pps->oldbuttons;
		ps->flFallVelocity = pps->flFallVelocity;
		ps->iStepLeft = pps->iStepLeft;
		ps->playerclass = pps->playerclass;
		ps->iuser[3] = pps->iuser[3];
	}
	if (pcd && ppcd)
	{
		pcd->viewmodel = ppcd->viewmodel;
		pcd->m_iId = ppcd->m_iId;
		pcd->ammo_shells = ppcd->ammo_shells;
		pcd->ammo_nails = ppcd->ammo_nails;
		pcd->ammo_cells = ppcd->ammo_cells;
		pcd->ammo_rockets = ppcd->ammo_rockets;
		pcd->m_flNextAttack = ppcd->m_flNextAttack;
		pcd->weaponanim = ppcd->weaponanim;
		pcd->fov = ppcd->fov;
		pcd->tfstate = ppcd->tfstate;
		pcd->deadflag = ppcd->deadflag;
		pcd->maxspeed = ppcd->maxspeed;
		pcd->iuser4 = ppcd->iuser4;
		pcd->fuser2 = ppcd->fuser2;
		pcd->fuser3 = ppcd->fuser3;
		Copy3(pcd->vuser2, ppcd->vuser2);
		Copy3(pcd->vuser3, ppcd->vuser3);
		Copy3(pcd->vuser4, ppcd->vuser4);
		// A spectate-only client observes on its own: its observer state is the client's.
		if (gEngfuncs.IsSpectateOnly && gEngfuncs.IsSpectateOnly())
		{
			pcd->iuser1 = g_iUser1;
			pcd->iuser2 = g_iUser2;
			pcd->iuser3 = g_iUser3;
		}
		else
		{
			pcd->iuser1 = ppcd->iuser1;
			pcd->iuser2 = ppcd->iuser2;
			pcd->iuser3 = ppcd->iuser3;
		}
	}
	if (wd && pwd)
		std::memcpy(wd, pwd, sizeof(weapon_data_t) * LOCAL_STATE_WEAPONS);
}

void HUD_CreateEntities(void)
{
	// Runs every frame, so the voice HUD's entities are added again each frame.
	GetClientVoiceHud()->CreateEntities();
}

cl_entity_t *HUD_GetUserEntity(int index)
{
	// Returns null for every index.
	return nullptr;
}
