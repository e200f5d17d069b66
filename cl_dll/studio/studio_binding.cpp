/*
 * Connects the client's studio renderer to the engine. On a matching version,
 * HUD_GetStudioModelInterface hands back the draw table, copies the engine's service table and
 * initializes the global renderer, which both draw callbacks forward to.
 */
#include "cl_dll/studio/studio_binding.h"

#include "cl_dll/exports.h"
#include "cl_dll/studio/game_studio_model_renderer.h"

engine_studio_api_t IEngineStudio;
r_studio_interface_t studio = {STUDIO_INTERFACE_VERSION, R_StudioDrawModel, R_StudioDrawPlayer};

void R_StudioInit()
{
	g_StudioRenderer.Init();
}

int R_StudioDrawModel(int flags)
{
	return g_StudioRenderer.StudioDrawModel(flags);
}

int R_StudioDrawPlayer(int flags, entity_state_t *pplayer)
{
	return g_StudioRenderer.StudioDrawPlayer(flags, pplayer);
}

int HUD_GetStudioModelInterface(int version, r_studio_interface_t **ppinterface, engine_studio_api_t *pstudio)
{
	if (version != STUDIO_INTERFACE_VERSION)
		return 0;
	*ppinterface = &studio;
	// The table must be copied before R_StudioInit, because Init reads from it.
	IEngineStudio = *pstudio;
	R_StudioInit();
	return 1;
}
