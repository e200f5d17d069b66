// The client library's binding: the exports the engine finds by name, the client
// table F fills, and the entry points that lead into the HUD.
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/events/events.h"
#include "cl_dll/input/input.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/particleman/minimem.h"
#include "cl_dll/particleman/particleman.h"
#include "cl_dll/studio/studio_check.h"
#include "game_shared/voice_status.h"
#include "cl_dll/weather/environment.h"
#include "cl_dll/touch_buttons.h"
#include "common/interface.h"
#include "engine/game_menu.h"
#include "pm_shared/pm_shared.h"

cl_enginefunc_t gEngfuncs;
render_api_t gRenderAPI;
mobile_engfuncs_t gMobileAPI;
int g_iMobileAPIVersion = 0;
int g_iQorv = 0;
IGameMenuExports *g_pMenu = nullptr;
IParticleMan_Active *g_pParticleMan = nullptr;
float g_demozoom = 0.0f;
float g_lastFOV = 0.0f;

namespace {

// The client table, filled by slot name; pClientFactory stays null.
constexpr cldll_func_t ClientFuncs()
{
	// Value-initialisation zeroes every slot not assigned below; building the table in a constexpr
	// function lets kClientFuncs be fixed at compile time.
	cldll_func_t t{};
	t.pInitFunc = Initialize;
	t.pHudInitFunc = HUD_Init;
	t.pHudVidInitFunc = HUD_VidInit;
	t.pHudRedrawFunc = HUD_Redraw;
	t.pHudUpdateClientDataFunc = HUD_UpdateClientData;
	t.pHudResetFunc = HUD_Reset;
	t.pClientMove = HUD_PlayerMove;
	t.pClientMoveInit = HUD_PlayerMoveInit;
	t.pClientTextureType = HUD_PlayerMoveTexture;
	t.pIN_ActivateMouse = IN_ActivateMouse;
	t.pIN_DeactivateMouse = IN_DeactivateMouse;
	t.pIN_MouseEvent = IN_MouseEvent;
	t.pIN_ClearStates = IN_ClearStates;
	t.pIN_Accumulate = IN_Accumulate;
	t.pCL_CreateMove = CL_CreateMove;
	t.pCL_IsThirdPerson = CL_IsThirdPerson;
	t.pCL_GetCameraOffsets = CL_CameraOffset;
	t.pFindKey = KB_Find;
	t.pCamThink = CAM_Think;
	t.pCalcRefdef = V_CalcRefdef;
	t.pAddEntity = HUD_AddEntity;
	t.pCreateEntities = HUD_CreateEntities;
	t.pDrawNormalTriangles = HUD_DrawNormalTriangles;
	t.pDrawTransparentTriangles = HUD_DrawTransparentTriangles;
	t.pStudioEvent = HUD_StudioEvent;
	t.pPostRunCmd = HUD_PostRunCmd;
	t.pShutdown = HUD_Shutdown;
	t.pTxferLocalOverrides = HUD_TxferLocalOverrides;
	t.pProcessPlayerState = HUD_ProcessPlayerState;
	t.pTxferPredictionData = HUD_TxferPredictionData;
	t.pReadDemoBuffer = Demo_ReadBuffer;
	t.pConnectionlessPacket = HUD_ConnectionlessPacket;
	t.pGetHullBounds = HUD_GetHullBounds;
	t.pHudFrame = HUD_Frame;
	t.pKeyEvent = HUD_Key_Event;
	t.pTempEntUpdate = HUD_TempEntUpdate;
	t.pGetUserEntity = HUD_GetUserEntity;
	t.pVoiceStatus = HUD_VoiceStatus;
	t.pDirectorMessage = HUD_DirectorMessage;
	t.pStudioInterface = HUD_GetStudioModelInterface;
	t.pChatInputPosition = HUD_ChatInputPosition;
	t.pGetPlayerTeam = HUD_GetPlayerTeam;
	return t;
}

// The single table that F copies out; being constexpr, nothing can change it at run time.
constexpr cldll_func_t kClientFuncs = ClientFuncs();

// The decimal build number in text; false (and value untouched) when it is not one.
bool ParseBuildNumber(const char *text, int *value)
{
	// Null or empty text fails before strtol and leaves *value as it was. For example, "4554"
	// gives 4554. "4554abc" also gives 4554, since only the leading digits count. "abc" leaves end
	// at text and fails.
	if (text == nullptr || text[0] == '\0')
		return false;
	char *end = nullptr;
	const long n = strtol(text, &end, 10);
	if (end == text)
		return false;
	*value = static_cast<int>(n);
	return true;
}

}  // namespace

// Copies the whole prebuilt table into the engine's storage in one step; a null destination is
// ignored and nothing is filled.
void F(cldll_func_t *pv)
{
	if (pv != nullptr)
		memcpy(pv, &kClientFuncs, sizeof(kClientFuncs));
}

// Accepts the engine only at the exact interface version with a non-null table, returning 0 before
// anything is copied or registered. The engine table is copied into gEngfuncs first because the
// cvar registration, build-number parse, event hooking and particle-manager creation that follow
// all call through it.
int Initialize(cl_enginefunc_t *pEnginefuncs, int iVersion)
{
	if (iVersion != CLDLL_INTERFACE_VERSION || pEnginefuncs == nullptr)
		return 0;

	memcpy(&gEngfuncs, pEnginefuncs, sizeof(cl_enginefunc_t));
	gEngfuncs.pfnRegisterVariable("cl_oldtouchmenus", "0", FCVAR_ARCHIVE | FCVAR_CLIENTDLL);
	// The result is ignored: when host_ver is missing or not numeric, g_iQorv keeps 0, which the
	// check in HUD_GetRenderInterface treats as too old.
	ParseBuildNumber(gEngfuncs.pfnGetCvarString("host_ver"), &g_iQorv);
	Game_HookEvents();
	CL_LoadParticleMan();
	return 1;
}

// Copies the render table into gRenderAPI only at the matching version; this copy is what gives
// Host_ErrorIfBound a call to make from here on.
int HUD_GetRenderInterface(int version, render_api_t *renderfuncs)
{
	if (version != CL_RENDER_INTERFACE_VERSION || renderfuncs == nullptr)
		return 0;

	memcpy(&gRenderAPI, renderfuncs, sizeof(render_api_t));
	// Builds at or below 4189, including 0 from an unparsed host_ver, reach the engine's fatal
	// error through the table just copied.
	if (g_iQorv <= 4189)
		Host_ErrorIfBound("Qorv3D Tylk version check failed!\nPlease update your Qorv3D Tylk!\n");
	return 1;
}

// Returns 1 when the mobile table is missing or of another version, and 0 once it is accepted.
int HUD_MobilityInterface(mobile_engfuncs_t *mobileapi)
{
	if (mobileapi == nullptr || mobileapi->version != MOBILITY_API_VERSION)
	{
		// A null table is reported as having version 0.
		gEngfuncs.Con_Printf("Client Error: Mobile API version mismatch. Got: %i, want: %i\n",
			mobileapi ? mobileapi->version : 0, MOBILITY_API_VERSION);
		// Before HUD_GetRenderInterface there is no fatal-error call yet; the line above stays.
		Host_ErrorIfBound("Qorv3D Android version check failed!\nPlease update your Qorv3D Android!\n");
		return 1;
	}

	// The version is recorded with the copy; HUD_Init and DrawUtils::DrawCharacter test
	// g_iMobileAPIVersion before touching gMobileAPI, so it stays 0 whenever the table was
	// refused.
	g_iMobileAPIVersion = MOBILITY_API_VERSION;
	memcpy(&gMobileAPI, mobileapi, sizeof(gMobileAPI));
	// The default touch buttons are added only after the mobile table has been copied.
	TouchAddDefaultButtons();
	return 0;
}

void HUD_Init(void)
{
	// The menu is fetched only once; later HUD_Init calls keep the existing object.
	if (g_pMenu == nullptr)
	{
		// The menu comes only from the mobile table's native object "MenuFactory", called as an
		// interface factory with the menu version name; without a mobile table or that call,
		// g_pMenu stays null.
		if (g_iMobileAPIVersion && gMobileAPI.pfnGetNativeObject)
		{
			auto factory = reinterpret_cast<CreateInterfaceFn>(gMobileAPI.pfnGetNativeObject("MenuFactory"));
			if (factory)
				g_pMenu = static_cast<IGameMenuExports *>(factory(GAMEMENUEXPORTS_INTERFACE_VERSION, nullptr));
		}
		// Failure is printed to the console and, when the mobile table offers it, raised as a
		// system warning; the client carries on without a menu.
		if (g_pMenu == nullptr)
		{
			gEngfuncs.Con_Printf("%s", "Error: native object \"MenuFactory\" is unavailable\n");
			if (g_iMobileAPIVersion && gMobileAPI.pfnSys_Warn)
				gMobileAPI.pfnSys_Warn("%s", "Error: native object \"MenuFactory\" is unavailable\n");
		}
	}

	InitInput();
	gHUD.Init();

	// The menu is initialised after input and the HUD, with this library's own interface factory.
	// A failure only prints a warning, and g_pMenu stays set.
	if (g_pMenu && !g_pMenu->Initialise(Sys_GetFactoryThis()))
		gEngfuncs.Con_Printf("Warning: Menu initialization failed\n");
}

int HUD_VidInit(void)
{
	gHUD.VidInit();
	// The models of the level that ended may be freed, and others loaded where they were.
	StudioForgetVerdicts();
	// The corpses of the level that ended are the engine's to take back.
	EV_ForgetAllCorpses();
	// Particles and weather are reset only when a particle manager exists; RestoreWeather runs
	// after Reset.
	if (g_pParticleMan)
	{
		g_pParticleMan->ResetParticles();
		g_Environment.Reset();
		g_Environment.RestoreWeather();
	}
	return 1;
}

int HUD_Redraw(float time, int intermission)
{
	gHUD.Redraw(time, intermission);
	return 1;
}

int HUD_UpdateClientData(client_data_t *cdata, float changeTime)
{
	// Queued input commands run before the HUD reads the client data; the HUD's result goes back
	// to the engine unchanged.
	IN_Commands();
	return gHUD.UpdateClientData(cdata, changeTime);
}

void HUD_Reset(void)
{
	gHUD.Reset();
}

void HUD_Frame(double time)
{
	// While the menu is open, it is given the engine's mouse position every frame; the voice
	// status, when present, gets the frame time either way.
	if (g_pMenu && g_pMenu->IsActive())
	{
		int x = 0, y = 0;
		gEngfuncs.GetMousePosition(&x, &y);
		g_pMenu->MousePosition(x, y);
	}
	if (CVoiceStatus *voice = GetClientVoice())
		voice->Frame(time);
}

void HUD_Shutdown(void)
{
	// Tears down the HUD, input, localised strings and environment, then the particle manager if
	// one was created. Last comes the CMiniMem registry, which is reset before it is shut down.
	gHUD.Shutdown();
	Input_Shutdown();
	Localize_Free();
	g_Environment.Clear();
	if (g_pParticleMan)
		CL_UnloadParticleMan();
	if (CMiniMem *registry = CMiniMem::Instance())
	{
		registry->Reset();
		registry->Shutdown();
	}
}

int HUD_GetHullBounds(int hullnumber, float *mins, float *maxs)
{
	// Boxes per hull: 0 (standing) spans 32 by 32 by 72 units, 1 (ducked) 32 by 32 by 36, and 2 is
	// a point. For example, hull 1 yields mins (-16,-16,-18) and maxs (16,16,18).
	static const float kHulls[3][2][3] = {
		{{-16, -16, -36}, {16, 16, 36}},  // standing
		{{-16, -16, -18}, {16, 16, 18}},  // ducked
		{{0, 0, 0}, {0, 0, 0}},           // point
	};
	// Any other hull number, or a null output, returns 0 with nothing written.
	if (hullnumber < 0 || hullnumber > 2 || mins == nullptr || maxs == nullptr)
		return 0;
	memcpy(mins, kHulls[hullnumber][0], sizeof(float) * 3);
	memcpy(maxs, kHulls[hullnumber][1], sizeof(float) * 3);
	return 1;
}

int HUD_ConnectionlessPacket(const netadr_t *net_from, const char *args, char *response_buffer, int *response_buffer_size)
{
	// No connectionless packet is answered: the response size is cleared and 0 returned.
	if (response_buffer_size)
		*response_buffer_size = 0;
	return 0;
}

void HUD_ChatInputPosition(int *x, int *y) {}

int HUD_GetPlayerTeam(int iplayer)
{
	// Player indices run from 1 to MAX_PLAYERS; anything else gives team 0.
	if (iplayer < 1 || iplayer > MAX_PLAYERS)
		return 0;
	return g_PlayerExtraInfo[iplayer].teamnumber;
}

void HUD_PlayerMove(playermove_t *ppmove, int server)
{
	PM_Move(ppmove, server);
}

void HUD_PlayerMoveInit(playermove_t *ppmove)
{
	PM_Init(ppmove);
}

char HUD_PlayerMoveTexture(char *name)
{
	return PM_FindTextureType(name);
}

void HUD_VoiceStatus(int entindex, qboolean bTalking)
{
	// The engine's client count may exceed the table; both bound the index.
	const int maxClients = gEngfuncs.GetMaxClients ? gEngfuncs.GetMaxClients() : 0;
	// Only an index inside both bounds touches g_PlayerExtraInfo; the voice status below is told
	// about every index.
	if (entindex >= 1 && entindex <= maxClients && entindex <= MAX_PLAYERS)
	{
		if (bTalking)
		{
			// While talking, the radar flash count is set very high and timed from the current HUD
			// time; stopping sets the time to -1 and the count to 0.
			g_PlayerExtraInfo[entindex].radarflashes = 99999;
			g_PlayerExtraInfo[entindex].radarflashtime = gHUD.m_flTime;
		}
		else
		{
			g_PlayerExtraInfo[entindex].radarflashtime = -1.0f;
			g_PlayerExtraInfo[entindex].radarflashes = 0;
		}
	}
	if (CVoiceStatus *voice = GetClientVoice())
		voice->UpdateSpeakerStatus(entindex, bTalking != 0);
}

void HUD_DirectorMessage(int iSize, void *pbuf)
{
	gHUD.m_Spectator.DirectorMessage(iSize, pbuf);
}

void Demo_ReadBuffer(int size, unsigned char *buffer)
{
	// A record must be exactly 8 bytes: a 32-bit type followed by a 4-byte float, the layout
	// Demo_WriteBuffer produces. Any other size, or a null buffer, is logged and dropped.
	if (size != 8 || buffer == nullptr)
	{
		gEngfuncs.Con_DPrintf("%s: unexpected size %d\n", "Demo_ReadBuffer", size);
		return;
	}
	int32_t type;
	// memcpy reads the bytes as a native int32 and float without assuming the buffer is aligned.
	memcpy(&type, buffer, sizeof(type));
	if (type == TYPE_ZOOM)
		memcpy(&g_demozoom, buffer + 4, sizeof(g_demozoom));
	else
		gEngfuncs.Con_DPrintf("%s: unexpected demo buffer type %i, skipping.\n", "Demo_ReadBuffer", type);
}

void Demo_WriteBuffer(int type, int size, unsigned char *buffer)
{
	// Only zoom records with a 4-byte payload are written; the message names the type even when
	// the size or buffer was the cause.
	if (type != TYPE_ZOOM || size != 4 || buffer == nullptr)
	{
		gEngfuncs.Con_DPrintf("%s: unexpected demo buffer type %i, skipping.\n", "Demo_WriteBuffer", type);
		return;
	}
	// The record is the type in 4 bytes, then the payload, so size + 4 is the 8 bytes
	// Demo_ReadBuffer demands.
	unsigned char record[8];
	const int32_t t = type;
	memcpy(record, &t, 4);
	memcpy(record + 4, buffer, 4);
	// Nothing is written when the engine has no demo API or no write call.
	if (gEngfuncs.pDemoAPI && gEngfuncs.pDemoAPI->WriteBuffer)
		gEngfuncs.pDemoAPI->WriteBuffer(size + 4, record);
}

void CL_LoadParticleMan()
{
	// A second binding replaces the manager instead of leaking it.
	CL_UnloadParticleMan();
	// Set up with the engine table copied by Initialize, so gEngfuncs must already be filled.
	g_pParticleMan = new IParticleMan_Active;
	g_pParticleMan->SetUp(&gEngfuncs);
}

void CL_UnloadParticleMan()
{
	// Deleting null does nothing, which lets CL_LoadParticleMan call this unconditionally. The
	// pointer is cleared so that HUD_VidInit and HUD_Shutdown see no manager.
	delete g_pParticleMan;
	g_pParticleMan = nullptr;
}
