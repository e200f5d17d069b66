// Stand-in for the entity hooks and temporary entities until they are built; a
// spectator's overview map already gets its markers from the entities offered.
#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "engine/cl_entity.h"
#include "game_shared/voice_status_hud.h"

int HUD_AddEntity(int type, cl_entity_t *ent, const char *modelname)
{
	if (g_iUser1)
		gHUD.m_Spectator.AddOverviewEntity(type, ent, modelname);
	return 1;
}

// Until the entity hooks are built, only the voice HUD adds entities: the head icons.
void HUD_CreateEntities(void)
{
	GetClientVoiceHud()->CreateEntities();
}

void HUD_StudioEvent(const mstudioevent_t *event, cl_entity_t *entity) {}

void HUD_TxferLocalOverrides(entity_state_t *state, const clientdata_t *client) {}

void HUD_TxferPredictionData(entity_state_t *ps, const entity_state_t *pps, clientdata_t *pcd, const clientdata_t *ppcd,
	weapon_data_t *wd, const weapon_data_t *pwd)
{
}

void HUD_TempEntUpdate(double frametime, double client_time, double cl_gravity, TEMPENTITY **ppTempEntFree,
	TEMPENTITY **ppTempEntActive, int (*Callback_AddVisibleEntity)(cl_entity_t *pEntity),
	void (*Callback_TempEntPlaySound)(TEMPENTITY *pTemp, float damp))
{
}

cl_entity_t *HUD_GetUserEntity(int index)
{
	return nullptr;
}
