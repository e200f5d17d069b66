/*
 * The client library's binding to the engine: the engine's function table for
 * the client (handed to Initialize with CLDLL_INTERFACE_VERSION and copied whole
 * into gEngfuncs) and the client's own function table (filled by the export F).
 */
#pragma once

#include "engine/cvar.h"
#include "engine/demo_api.h"
#include "engine/efx_api.h"
#include "engine/event_api.h"
#include "engine/records.h"
#include "engine/studio_api.h"
#include "engine/triangleapi.h"

QORV_EXTERN_C_BEGIN

enum
{
	CLDLL_INTERFACE_VERSION = 7
};

typedef int HSPRITE; /* sprite handle; 0 = none */

/* A rectangle in pixels. */
typedef struct rect_s
{
	int left, right, top, bottom;
} wrect_t;

/* A user-message handler: message name, payload size, payload; hooked by name. */
typedef int (*pfnUserMsgHook)(const char *pszName, int iSize, void *pbuf);

/* Records of the engine and of prediction, named only. */
typedef struct client_data_s client_data_t;
typedef struct playermove_s playermove_t;
typedef struct usercmd_s usercmd_t;
typedef struct kbutton_s kbutton_t;
typedef struct ref_params_s ref_params_t;
typedef struct local_state_s local_state_t;
typedef struct clientdata_s clientdata_t;
typedef struct weapon_data_s weapon_data_t;
typedef struct netadr_s netadr_t;
typedef struct SCREENINFO_s SCREENINFO;
typedef struct client_sprite_s client_sprite_t;
typedef struct hud_player_info_s hud_player_info_t;
typedef struct client_textmessage_s client_textmessage_t;
typedef struct edict_s edict_t;
typedef struct event_args_s event_args_t;
typedef struct net_api_s net_api_t;          /* carried, never used */
typedef struct IVoiceTweak_s IVoiceTweak;    /* carried, never used */
typedef struct tagPOINT POINT;
typedef struct sequenceEntry_s sequenceEntry;
typedef struct sentenceEntry_s sentenceEntry;
typedef struct cmdalias_s cmdalias_t;
typedef struct cl_enginefuncs_s cl_enginefunc_t;

/* The engine's table for the client. */
struct cl_enginefuncs_s
{
	/* Sprites. */
	HSPRITE (*pfnSPR_Load)(const char *); /* 0 = failed */
	int (*pfnSPR_Frames)(HSPRITE);
	int (*pfnSPR_Height)(HSPRITE, int);
	int (*pfnSPR_Width)(HSPRITE, int);
	void (*pfnSPR_Set)(HSPRITE, int, int, int); /* sprite and colour of the next draws */
	void (*pfnSPR_Draw)(int, int, int, const wrect_t *); /* frame, x, y, source rectangle or null for the whole frame */
	void (*pfnSPR_DrawHoles)(int, int, int, const wrect_t *);
	void (*pfnSPR_DrawAdditive)(int, int, int, const wrect_t *);
	void (*pfnSPR_EnableScissor)(int, int, int, int);
	void (*pfnSPR_DisableScissor)(void);
	client_sprite_t *(*pfnSPR_GetList)(const char *, int *);

	/* Screen, console variables, commands and user messages. */
	void (*pfnFillRGBA)(int, int, int, int, int, int, int, int); /* x, y, width, height, r, g, b, a */
	int (*pfnGetScreenInfo)(SCREENINFO *);
	void (*pfnSetCrosshair)(HSPRITE, wrect_t, int, int, int);
	cvar_t *(*pfnRegisterVariable)(const char *, const char *, int); /* name, default, FCVAR_* flags */
	float (*pfnGetCvarFloat)(const char *);
	char *(*pfnGetCvarString)(const char *);
	int (*pfnAddCommand)(const char *, void (*)(void));
	int (*pfnHookUserMsg)(const char *, pfnUserMsgHook); /* handler by message name */
	int (*pfnServerCmd)(const char *);
	int (*pfnClientCmd)(const char *); /* console command text, run by the engine */

	/* Players, sound and text drawing. */
	void (*pfnGetPlayerInfo)(int, hud_player_info_t *);
	void (*pfnPlaySoundByName)(const char *, float);
	void (*pfnPlaySoundByIndex)(int, float);
	void (*pfnAngleVectors)(const float *, float *, float *, float *);
	client_textmessage_t *(*pfnTextMessageGet)(const char *);
	int (*pfnDrawCharacter)(int, int, int, int, int, int);
	int (*pfnDrawConsoleString)(int, int, char *);
	void (*pfnDrawSetTextColor)(float, float, float);
	void (*pfnDrawConsoleStringLen)(const char *, int *, int *);
	void (*pfnConsolePrint)(const char *);
	void (*pfnCenterPrint)(const char *);

	/* View, console and input. */
	int (*GetWindowCenterX)(void);
	int (*GetWindowCenterY)(void);
	void (*GetViewAngles)(float *);
	void (*SetViewAngles)(float *);
	int (*GetMaxClients)(void);
	void (*Cvar_SetValue)(const char *, float);
	int (*Cmd_Argc)(void);
	char *(*Cmd_Argv)(int);
	void (*Con_Printf)(const char *, ...) QORV_PRINTF_LIKE(1, 2);
	void (*Con_DPrintf)(const char *, ...) QORV_PRINTF_LIKE(1, 2);
	void (*Con_NPrintf)(int, const char *, ...) QORV_PRINTF_LIKE(2, 3);
	void (*Con_NXPrintf)(con_nprint_t *, const char *, ...) QORV_PRINTF_LIKE(2, 3);
	const char *(*PhysInfo_ValueForKey)(const char *);
	const char *(*ServerInfo_ValueForKey)(const char *);
	float (*GetClientMaxspeed)(void);
	int (*CheckParm)(const char *, char **);
	void (*Key_Event)(int, int);
	void (*GetMousePosition)(int *, int *);
	int (*IsNoClipping)(void);

	/* Entities, movement and models. */
	cl_entity_t *(*GetLocalPlayer)(void);
	cl_entity_t *(*GetViewModel)(void);
	cl_entity_t *(*GetEntityByIndex)(int);
	float (*GetClientTime)(void);
	void (*V_CalcShake)(void);
	void (*V_ApplyShake)(float *, float *, float);
	int (*PM_PointContents)(float *, int *);
	int (*PM_WaterEntity)(float *);
	pmtrace_t *(*PM_TraceLine)(float *, float *, int, int, int);
	model_t *(*CL_LoadModel)(const char *, int *);
	int (*CL_CreateVisibleEntity)(int, cl_entity_t *);
	const model_t *(*GetSpritePointer)(HSPRITE);

	/* Sound and events. */
	void (*pfnPlaySoundByNameAtLocation)(char *, float, float *);
	unsigned short (*pfnPrecacheEvent)(int, const char *);
	void (*pfnPlaybackEvent)(int, const edict_t *, unsigned short, float, float *, float *, float, float, int, int, int, int);
	void (*pfnWeaponAnim)(int, int);
	float (*pfnRandomFloat)(float, float);
	int32_t (*pfnRandomLong)(int32_t, int32_t); /* inclusive range */
	void (*pfnHookEvent)(const char *, void (*)(event_args_t *));

	/* Game information, screen fade and files. */
	int (*Con_IsVisible)(void);
	const char *(*pfnGetGameDirectory)(void);
	cvar_t *(*pfnGetCvarPointer)(const char *); /* null when unknown */
	const char *(*Key_LookupBinding)(const char *);
	const char *(*pfnGetLevelName)(void);
	void (*pfnGetScreenFade)(screenfade_t *);
	void (*pfnSetScreenFade)(screenfade_t *);
	void *(*MGui_GetPanel)(void);
	void (*MGui_ViewportPaintBackground)(int *);
	byte *(*COM_LoadFile)(const char *, int, int *); /* name, mode, length out; release with COM_FreeFile */
	char *(*COM_ParseFile)(char *, char *); /* next token into the second argument; null at the end */
	void (*COM_FreeFile)(void *);

	/* Sub-tables, owned by the engine. */
	triangleapi_t *pTriAPI;
	efx_api_t *pEfxAPI;
	event_api_t *pEventAPI;
	demo_api_t *pDemoAPI;
	net_api_t *pNetAPI;
	IVoiceTweak *pVoiceTweak;

	/* Later additions. */
	int (*IsSpectateOnly)(void);
	model_t *(*LoadMapSprite)(const char *);
	void (*COM_AddAppDirectoryToSearchPath)(const char *, const char *);
	int (*COM_ExpandFilename)(const char *, char *, int);
	const char *(*PlayerInfo_ValueForKey)(int, const char *);
	void (*PlayerInfo_SetValueForKey)(const char *, const char *);
	qboolean (*GetPlayerUniqueID)(int, char *);
	int (*GetTrackerIDForPlayer)(int);
	int (*GetPlayerForTrackerID)(int);
	int (*pfnServerCmdUnreliable)(char *);
	void (*pfnGetMousePos)(POINT *);
	void (*pfnSetMousePos)(int, int);
	void (*pfnSetMouseEnable)(qboolean);
	cvar_t *(*GetFirstCvarPtr)(void);
	unsigned int (*GetFirstCmdFunctionHandle)(void);
	unsigned int (*GetNextCmdFunctionHandle)(unsigned int);
	const char *(*GetCmdFunctionName)(unsigned int);
	float (*hudGetClientOldTime)(void);
	float (*hudGetServerGravityValue)(void);
	model_t *(*hudGetModelByIndex)(int);
	void (*pfnSetFilterMode)(int);
	void (*pfnSetFilterColor)(float, float, float);
	void (*pfnSetFilterBrightness)(float);
	sequenceEntry *(*pfnSequenceGet)(const char *, const char *);
	void (*pfnSPR_DrawGeneric)(int, int, int, const wrect_t *, int, int, int, int);
	sentenceEntry *(*pfnSequencePickSentence)(const char *, int, int *);
	int (*pfnDrawString)(int, int, const char *, int, int, int);
	int (*pfnDrawStringReverse)(int, int, const char *, int, int, int);
	const char *(*LocalPlayerInfo_ValueForKey)(const char *);
	int (*pfnMGUI2DrawCharacter)(int, int, int, unsigned int);
	int (*pfnMGUI2DrawCharacterAdd)(int, int, int, int, int, int, unsigned int);
	unsigned int (*COM_GetApproxWavePlayLength)(const char *);
	void *(*pfnGetCareerUI)(void);
	void (*Cvar_Set)(const char *, const char *);
	int (*pfnIsCareerMatch)(void);
	void (*pfnPlaySoundVoiceByName)(const char *, float, int);
	void (*pfnPrimeMusicStream)(char *, int);
	double (*GetAbsoluteTime)(void);
	void (*pfnProcessTutorMessageDecayBuffer)(int *, int);
	void (*pfnConstructTutorMessageDecayBuffer)(int *, int);
	void (*pfnResetTutorMessageDecayData)(void);
	void (*pfnPlaySoundByNameAtPitch)(const char *, float, int);
	void (*pfnFillRGBABlend)(int, int, int, int, int, int, int, int); /* as pfnFillRGBA, alpha-blended */
	int (*pfnGetAppID)(void);
	cmdalias_t *(*pfnGetAliasList)(void);
	void (*pfnMguiWrap2_GetMouseDelta)(int *, int *);
	int (*pfnFilteredClientCmd)(char *); /* console command text, filtered by the engine */
};

/* The client's table for the engine. */
typedef struct cldll_func_s
{
	/* Start-up and the HUD. */
	int (*pInitFunc)(cl_enginefunc_t *, int); /* Initialize: engine table and CLDLL_INTERFACE_VERSION; 0 = refused */
	void (*pHudInitFunc)(void);
	int (*pHudVidInitFunc)(void);
	int (*pHudRedrawFunc)(float, int); /* time, intermission */
	int (*pHudUpdateClientDataFunc)(client_data_t *, float);
	void (*pHudResetFunc)(void);

	/* Movement. */
	void (*pClientMove)(playermove_t *, qboolean);
	void (*pClientMoveInit)(playermove_t *);
	char (*pClientTextureType)(char *); /* texture type letter of a texture name */

	/* Input. */
	void (*pIN_ActivateMouse)(void);
	void (*pIN_DeactivateMouse)(void);
	void (*pIN_MouseEvent)(int);
	void (*pIN_ClearStates)(void);
	void (*pIN_Accumulate)(void);
	void (*pCL_CreateMove)(float, usercmd_t *, int);
	int (*pCL_IsThirdPerson)(void);
	void (*pCL_GetCameraOffsets)(float *);
	kbutton_t *(*pFindKey)(const char *);
	void (*pCamThink)(void);

	/* View and entities. */
	void (*pCalcRefdef)(ref_params_t *);
	int (*pAddEntity)(int, cl_entity_t *, const char *);
	void (*pCreateEntities)(void);
	void (*pDrawNormalTriangles)(void);
	void (*pDrawTransparentTriangles)(void);
	void (*pStudioEvent)(const mstudioevent_t *, cl_entity_t *);

	/* Prediction. */
	void (*pPostRunCmd)(local_state_t *, local_state_t *, usercmd_t *, int, double, unsigned int); /* from, to, command, running functions, time, random seed */
	void (*pShutdown)(void);
	void (*pTxferLocalOverrides)(entity_state_t *, const clientdata_t *);
	void (*pProcessPlayerState)(entity_state_t *, const entity_state_t *);
	void (*pTxferPredictionData)(entity_state_t *, const entity_state_t *, clientdata_t *, const clientdata_t *, weapon_data_t *, const weapon_data_t *);

	/* Demos, packets, hulls and frames. */
	void (*pReadDemoBuffer)(int, unsigned char *);
	int (*pConnectionlessPacket)(const netadr_t *, const char *, char *, int *);
	int (*pGetHullBounds)(int, float *, float *);
	void (*pHudFrame)(double);
	int (*pKeyEvent)(int, int, const char *); /* down, key number, current binding */

	/* Effects and voice. */
	void (*pTempEntUpdate)(double, double, double, TEMPENTITY **, TEMPENTITY **, int (*)(cl_entity_t *), void (*)(TEMPENTITY *, float));
	cl_entity_t *(*pGetUserEntity)(int);
	void (*pVoiceStatus)(int, qboolean);
	void (*pDirectorMessage)(int, void *);

	/* Studio models and the rest. */
	int (*pStudioInterface)(int, r_studio_interface_t **, engine_studio_api_t *); /* STUDIO_INTERFACE_VERSION, draw interface out, studio table */
	void (*pChatInputPosition)(int *, int *);
	int (*pGetPlayerTeam)(int);
	void *(*pClientFactory)(void); /* left null */
} cldll_func_t;

QORV_EXTERN_C_END

static_assert(sizeof(wrect_t) == 16, "wrect_t is four ints");
static_assert(sizeof(cl_enginefunc_t) == 135 * sizeof(void *), "cl_enginefunc_t has 135 slots");
static_assert(offsetof(cl_enginefunc_t, pfnSPR_Load) == 0 * sizeof(void *), "cl_enginefunc_t.pfnSPR_Load is slot 1");
static_assert(offsetof(cl_enginefunc_t, pfnRegisterVariable) == 14 * sizeof(void *), "cl_enginefunc_t.pfnRegisterVariable is slot 15");
static_assert(offsetof(cl_enginefunc_t, Con_Printf) == 40 * sizeof(void *), "cl_enginefunc_t.Con_Printf is slot 41");
static_assert(offsetof(cl_enginefunc_t, pfnHookEvent) == 69 * sizeof(void *), "cl_enginefunc_t.pfnHookEvent is slot 70");
static_assert(offsetof(cl_enginefunc_t, pTriAPI) == 82 * sizeof(void *), "cl_enginefunc_t.pTriAPI is slot 83");
static_assert(offsetof(cl_enginefunc_t, pVoiceTweak) == 87 * sizeof(void *), "cl_enginefunc_t.pVoiceTweak is slot 88");
static_assert(offsetof(cl_enginefunc_t, IsSpectateOnly) == 88 * sizeof(void *), "cl_enginefunc_t.IsSpectateOnly is slot 89");
static_assert(offsetof(cl_enginefunc_t, Cvar_Set) == 121 * sizeof(void *), "cl_enginefunc_t.Cvar_Set is slot 122");
static_assert(offsetof(cl_enginefunc_t, pfnFilteredClientCmd) == 134 * sizeof(void *), "cl_enginefunc_t.pfnFilteredClientCmd is slot 135");
static_assert(sizeof(void *) != 4 || sizeof(cl_enginefunc_t) == 540, "cl_enginefunc_t is 540 bytes on i386");
static_assert(sizeof(cldll_func_t) == 43 * sizeof(void *), "cldll_func_t has 43 slots");
static_assert(offsetof(cldll_func_t, pInitFunc) == 0 * sizeof(void *), "cldll_func_t.pInitFunc is slot 1");
static_assert(offsetof(cldll_func_t, pCL_CreateMove) == 14 * sizeof(void *), "cldll_func_t.pCL_CreateMove is slot 15");
static_assert(offsetof(cldll_func_t, pPostRunCmd) == 25 * sizeof(void *), "cldll_func_t.pPostRunCmd is slot 26");
static_assert(offsetof(cldll_func_t, pStudioInterface) == 39 * sizeof(void *), "cldll_func_t.pStudioInterface is slot 40");
static_assert(offsetof(cldll_func_t, pClientFactory) == 42 * sizeof(void *), "cldll_func_t.pClientFactory is slot 43");
