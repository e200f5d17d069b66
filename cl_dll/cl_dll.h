// The library-wide state of the client: the copies of the engine's tables taken at
// binding, the engine build number and the game menu.
#pragma once

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"

class IGameMenuExports;
class IParticleMan_Active;

extern cl_enginefunc_t gEngfuncs;  // filled by Initialize
extern render_api_t gRenderAPI;    // filled by HUD_GetRenderInterface; empty with an older engine
extern mobile_engfuncs_t gMobileAPI;
extern int g_iMobileAPIVersion;  // 0 until a mobile table was accepted, then MOBILITY_API_VERSION
extern int g_iQorv;              // engine build number from host_ver; 0 when unknown
extern IGameMenuExports *g_pMenu;
extern IParticleMan_Active *g_pParticleMan;
extern float g_demozoom;  // field of view of the last client demo record
extern float g_lastFOV;

// Client demo records: type 1 carries the field of view.
enum
{
	TYPE_ZOOM = 1
};
void Demo_WriteBuffer(int type, int size, unsigned char *buffer);

void CL_LoadParticleMan();
void CL_UnloadParticleMan();

// The engine's fatal error, when the extended engine gave us its render table.
#define Host_ErrorIfBound(...)                  \
	do                                          \
	{                                           \
		if (gRenderAPI.Host_Error)              \
			gRenderAPI.Host_Error(__VA_ARGS__); \
	} while (0)
