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

/* A user-message handler, hooked by name; the payload is valid during the call. */
typedef int (*pfnUserMsgHook)(const char *name, int size, void *payload);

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
typedef struct net_api_s net_api_t;       /* carried, never used */
typedef struct IVoiceTweak_s IVoiceTweak; /* carried, never used */
typedef struct tagPOINT POINT;
typedef struct sequenceEntry_s sequenceEntry;
typedef struct sentenceEntry_s sentenceEntry;
typedef struct cmdalias_s cmdalias_t;
typedef struct cl_enginefuncs_s cl_enginefunc_t;

/* The engine's table for the client. Colours are 0..255 unless they are float;
 * texts the engine returns are its own: the client copies what it keeps. */
struct cl_enginefuncs_s
{
	/* Sprites: load one, pick it with a colour, then draw its frames. */
	HSPRITE (*pfnSPR_Load)(const char *path); /* 0 = failed */
	int (*pfnSPR_Frames)(HSPRITE sprite);
	int (*pfnSPR_Height)(HSPRITE sprite, int frame);
	int (*pfnSPR_Width)(HSPRITE sprite, int frame);
	void (*pfnSPR_Set)(HSPRITE sprite, int r, int g, int b);             /* sprite and colour of the next draws */
	void (*pfnSPR_Draw)(int frame, int x, int y, const wrect_t *source); /* source null = the whole frame */
	void (*pfnSPR_DrawHoles)(int frame, int x, int y, const wrect_t *source);
	void (*pfnSPR_DrawAdditive)(int frame, int x, int y, const wrect_t *source);
	void (*pfnSPR_EnableScissor)(int x, int y, int width, int height);
	void (*pfnSPR_DisableScissor)(void);
	client_sprite_t *(*pfnSPR_GetList)(const char *path, int *count); /* the engine's parsed records, count of them; null = none */

	/* Screen, console variables, commands and user messages. */
	void (*pfnFillRGBA)(int x, int y, int width, int height, int r, int g, int b, int a);
	int (*pfnGetScreenInfo)(SCREENINFO *info); /* the caller sets info->iSize first */
	void (*pfnSetCrosshair)(HSPRITE sprite, wrect_t source, int r, int g, int b);
	cvar_t *(*pfnRegisterVariable)(const char *name, const char *value, int flags); /* FCVAR_* flags */
	float (*pfnGetCvarFloat)(const char *name);                                     /* 0 for an unknown variable */
	char *(*pfnGetCvarString)(const char *name);                                    /* "" for an unknown variable */
	int (*pfnAddCommand)(const char *name, void (*handler)(void));
	int (*pfnHookUserMsg)(const char *name, pfnUserMsgHook handler);
	int (*pfnServerCmd)(const char *text); /* console command text for the server */
	int (*pfnClientCmd)(const char *text); /* console command text, run by the engine */

	/* Players, sound and text drawing. */
	void (*pfnGetPlayerInfo)(int player, hud_player_info_t *info); /* player 1..64 */
	void (*pfnPlaySoundByName)(const char *path, float volume);
	void (*pfnPlaySoundByIndex)(int index, float volume);
	void (*pfnAngleVectors)(const float *angles, float *forward, float *right, float *up);
	client_textmessage_t *(*pfnTextMessageGet)(const char *name);              /* the title table's record; null = none */
	int (*pfnDrawCharacter)(int x, int y, int character, int r, int g, int b); /* returns the advance in pixels */
	int (*pfnDrawConsoleString)(int x, int y, char *text);                     /* console font; returns the x after the text */
	void (*pfnDrawSetTextColor)(float r, float g, float b);                    /* 0..1, for the next console string */
	void (*pfnDrawConsoleStringLen)(const char *text, int *width, int *height);
	void (*pfnConsolePrint)(const char *text);
	void (*pfnCenterPrint)(const char *text);

	/* View, console and input. */
	int (*GetWindowCenterX)(void);
	int (*GetWindowCenterY)(void);
	void (*GetViewAngles)(float *angles); /* pitch, yaw, roll in degrees */
	void (*SetViewAngles)(float *angles);
	int (*GetMaxClients)(void);
	void (*Cvar_SetValue)(const char *name, float value);
	int (*Cmd_Argc)(void);        /* of the command now running */
	char *(*Cmd_Argv)(int index); /* "" past the last */
	void (*Con_Printf)(const char *format, ...) QORV_PRINTF_LIKE(1, 2);
	void (*Con_DPrintf)(const char *format, ...) QORV_PRINTF_LIKE(1, 2);           /* shown only in developer mode */
	void (*Con_NPrintf)(int line, const char *format, ...) QORV_PRINTF_LIKE(2, 3); /* on a numbered notify line */
	void (*Con_NXPrintf)(con_nprint_t *info, const char *format, ...) QORV_PRINTF_LIKE(2, 3);
	const char *(*PhysInfo_ValueForKey)(const char *key);
	const char *(*ServerInfo_ValueForKey)(const char *key);
	float (*GetClientMaxspeed)(void); /* 0 = no limit from the server */
	int (*CheckParm)(const char *parm, char **next);
	void (*Key_Event)(int key, int down);
	void (*GetMousePosition)(int *x, int *y);
	int (*IsNoClipping)(void);

	/* Entities, movement and models. */
	cl_entity_t *(*GetLocalPlayer)(void);
	cl_entity_t *(*GetViewModel)(void);
	cl_entity_t *(*GetEntityByIndex)(int index); /* null = no such entity */
	float (*GetClientTime)(void);                /* seconds */
	void (*V_CalcShake)(void);
	void (*V_ApplyShake)(float *origin, float *angles, float factor);
	int (*PM_PointContents)(float *point, int *true_contents); /* water is -3 */
	int (*PM_WaterEntity)(float *point);
	pmtrace_t *(*PM_TraceLine)(float *start, float *end, int flags, int hull, int ignore_entity); /* engine-owned result */
	model_t *(*CL_LoadModel)(const char *path, int *index);
	int (*CL_CreateVisibleEntity)(int type, cl_entity_t *entity); /* non-zero on success */
	const model_t *(*GetSpritePointer)(HSPRITE sprite);

	/* Sound and events. */
	void (*pfnPlaySoundByNameAtLocation)(char *path, float volume, float *origin);
	unsigned short (*pfnPrecacheEvent)(int type, const char *path); /* the event's index */
	void (*pfnPlaybackEvent)(int flags, const edict_t *invoker, unsigned short event, float delay, float *origin, float *angles,
		float fparam1, float fparam2, int iparam1, int iparam2, int bparam1, int bparam2);
	void (*pfnWeaponAnim)(int sequence, int body);
	float (*pfnRandomFloat)(float low, float high);
	int32_t (*pfnRandomLong)(int32_t low, int32_t high); /* inclusive range */
	void (*pfnHookEvent)(const char *path, void (*handler)(event_args_t *args));

	/* Game information, screen fade and files. */
	int (*Con_IsVisible)(void);
	const char *(*pfnGetGameDirectory)(void);
	cvar_t *(*pfnGetCvarPointer)(const char *name);        /* null when unknown */
	const char *(*Key_LookupBinding)(const char *command); /* name of a key bound to it; null = none */
	const char *(*pfnGetLevelName)(void);                  /* "maps/<name>.bsp", "" outside a level */
	void (*pfnGetScreenFade)(screenfade_t *fade);
	void (*pfnSetScreenFade)(screenfade_t *fade);
	void *(*MGui_GetPanel)(void);
	void (*MGui_ViewportPaintBackground)(int *extents);
	byte *(*COM_LoadFile)(const char *path, int mode, int *length); /* null = failed; release with COM_FreeFile */
	char *(*COM_ParseFile)(char *data, char *token);                /* next token into token; null at the end */
	void (*COM_FreeFile)(void *buffer);

	/* Sub-tables, owned by the engine. */
	triangleapi_t *pTriAPI;
	efx_api_t *pEfxAPI;
	event_api_t *pEventAPI;
	demo_api_t *pDemoAPI;
	net_api_t *pNetAPI;
	IVoiceTweak *pVoiceTweak;

	/* Later additions. */
	int (*IsSpectateOnly)(void);
	model_t *(*LoadMapSprite)(const char *path);
	void (*COM_AddAppDirectoryToSearchPath)(const char *base_dir, const char *app_name);
	int (*COM_ExpandFilename)(const char *path, char *out, int out_size);
	const char *(*PlayerInfo_ValueForKey)(int player, const char *key);
	void (*PlayerInfo_SetValueForKey)(const char *key, const char *value);
	qboolean (*GetPlayerUniqueID)(int player, char *id);
	int (*GetTrackerIDForPlayer)(int player);
	int (*GetPlayerForTrackerID)(int tracker_id);
	int (*pfnServerCmdUnreliable)(char *text);
	void (*pfnGetMousePos)(POINT *position);
	void (*pfnSetMousePos)(int x, int y);
	void (*pfnSetMouseEnable)(qboolean enable);
	cvar_t *(*GetFirstCvarPtr)(void);
	unsigned int (*GetFirstCmdFunctionHandle)(void);
	unsigned int (*GetNextCmdFunctionHandle)(unsigned int handle);
	const char *(*GetCmdFunctionName)(unsigned int handle);
	float (*hudGetClientOldTime)(void);
	float (*hudGetServerGravityValue)(void);
	model_t *(*hudGetModelByIndex)(int index);
	void (*pfnSetFilterMode)(int mode);
	void (*pfnSetFilterColor)(float r, float g, float b);
	void (*pfnSetFilterBrightness)(float brightness);
	sequenceEntry *(*pfnSequenceGet)(const char *file_name, const char *entry_name);
	void (*pfnSPR_DrawGeneric)(int frame, int x, int y, const wrect_t *source, int blend_src, int blend_dst, int width, int height);
	sentenceEntry *(*pfnSequencePickSentence)(const char *group_name, int pick_method, int *picked);
	int (*pfnDrawString)(int x, int y, const char *text, int r, int g, int b); /* returns the width drawn */
	int (*pfnDrawStringReverse)(int x, int y, const char *text, int r, int g, int b);
	const char *(*LocalPlayerInfo_ValueForKey)(const char *key);
	int (*pfnMGUI2DrawCharacter)(int x, int y, int character, unsigned int font);
	int (*pfnMGUI2DrawCharacterAdd)(int x, int y, int character, int r, int g, int b, unsigned int font);
	unsigned int (*COM_GetApproxWavePlayLength)(const char *path);
	void *(*pfnGetCareerUI)(void);
	void (*Cvar_Set)(const char *name, const char *value);
	int (*pfnIsCareerMatch)(void);
	void (*pfnPlaySoundVoiceByName)(const char *path, float volume, int pitch);
	void (*pfnPrimeMusicStream)(char *path, int looping);
	double (*GetAbsoluteTime)(void); /* seconds */
	void (*pfnProcessTutorMessageDecayBuffer)(int *buffer, int length);
	void (*pfnConstructTutorMessageDecayBuffer)(int *buffer, int length);
	void (*pfnResetTutorMessageDecayData)(void);
	void (*pfnPlaySoundByNameAtPitch)(const char *path, float volume, int pitch);
	void (*pfnFillRGBABlend)(int x, int y, int width, int height, int r, int g, int b, int a); /* as pfnFillRGBA, alpha-blended */
	int (*pfnGetAppID)(void);
	cmdalias_t *(*pfnGetAliasList)(void);
	void (*pfnMguiWrap2_GetMouseDelta)(int *x, int *y);
	int (*pfnFilteredClientCmd)(char *text); /* console command text, filtered by the engine */
};

/* The client's table for the engine. */
typedef struct cldll_func_s
{
	/* Start-up and the HUD. */
	int (*pInitFunc)(cl_enginefunc_t *engine_funcs, int version); /* Initialize: CLDLL_INTERFACE_VERSION; 0 = refused */
	void (*pHudInitFunc)(void);
	int (*pHudVidInitFunc)(void); /* at every level start or video change */
	int (*pHudRedrawFunc)(float time, int intermission);
	int (*pHudUpdateClientDataFunc)(client_data_t *data, float change_time);
	void (*pHudResetFunc)(void);

	/* Movement. */
	void (*pClientMove)(playermove_t *move, qboolean server);
	void (*pClientMoveInit)(playermove_t *move);
	char (*pClientTextureType)(char *name); /* texture type letter of a texture name */

	/* Input. */
	void (*pIN_ActivateMouse)(void);
	void (*pIN_DeactivateMouse)(void);
	void (*pIN_MouseEvent)(int buttons); /* bit i: mouse button i is held */
	void (*pIN_ClearStates)(void);
	void (*pIN_Accumulate)(void);
	void (*pCL_CreateMove)(float frame_time, usercmd_t *cmd, int active); /* active 0: the movement stays as passed */
	int (*pCL_IsThirdPerson)(void);
	void (*pCL_GetCameraOffsets)(float *offset);
	kbutton_t *(*pFindKey)(const char *name); /* button of "+name"/"-name"; null = none */
	void (*pCamThink)(void);

	/* View and entities. */
	void (*pCalcRefdef)(ref_params_t *params);
	int (*pAddEntity)(int type, cl_entity_t *entity, const char *model_name); /* 0 = do not draw it */
	void (*pCreateEntities)(void);
	void (*pDrawNormalTriangles)(void);
	void (*pDrawTransparentTriangles)(void);
	void (*pStudioEvent)(const mstudioevent_t *event, cl_entity_t *entity);

	/* Prediction. */
	void (*pPostRunCmd)(local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time, unsigned int random_seed); /* runfuncs: the command's final run */
	void (*pShutdown)(void);
	void (*pTxferLocalOverrides)(entity_state_t *state, const clientdata_t *client);
	void (*pProcessPlayerState)(entity_state_t *dst, const entity_state_t *src);
	void (*pTxferPredictionData)(entity_state_t *ps, const entity_state_t *pps, clientdata_t *pcd, const clientdata_t *ppcd, weapon_data_t *wd, const weapon_data_t *pwd);

	/* Demos, packets, hulls and frames. */
	void (*pReadDemoBuffer)(int size, unsigned char *buffer);                                                 /* a client record the client wrote into the demo */
	int (*pConnectionlessPacket)(const netadr_t *from, const char *args, char *response, int *response_size); /* 0 = refused */
	int (*pGetHullBounds)(int hull, float *mins, float *maxs);                                                /* 0 = no such hull, nothing written */
	void (*pHudFrame)(double time);
	int (*pKeyEvent)(int down, int key, const char *binding); /* 0 = the client took the key, 1 = the engine handles it */

	/* Effects and voice. */
	void (*pTempEntUpdate)(double frame_time, double client_time, double gravity, TEMPENTITY **free_list, TEMPENTITY **active_list,
		int (*add_visible_entity)(cl_entity_t *entity), void (*play_sound)(TEMPENTITY *tempent, float damp));
	cl_entity_t *(*pGetUserEntity)(int index);
	void (*pVoiceStatus)(int entity_index, qboolean talking);
	void (*pDirectorMessage)(int size, void *buffer);

	/* Studio models and the rest. */
	int (*pStudioInterface)(int version, r_studio_interface_t **draw, engine_studio_api_t *studio); /* STUDIO_INTERFACE_VERSION; draw interface out */
	void (*pChatInputPosition)(int *x, int *y);
	int (*pGetPlayerTeam)(int player);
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
