#include "cl_dll/stubs/studio.h"

#include "cl_dll/exports.h"

engine_studio_api_t IEngineStudio;

void StudioSetShadowSprite(int idx) {}

int HUD_GetStudioModelInterface(int version, r_studio_interface_t **ppinterface, engine_studio_api_t *pstudio)
{
	if (pstudio)
		IEngineStudio = *pstudio;
	// Without a studio renderer of its own the client leaves studio drawing to the engine.
	return 0;
}
