// Everything the engine can call in the client library by name: the binding
// exports and the entry points that F places in the client table. Declaring them
// here with default visibility is what makes them, and only them, visible.
#pragma once

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"
#include "engine/studio_api.h"

#define CLIENT_EXPORT extern "C" __attribute__((visibility("default")))

// Binding, in the engine's order.
CLIENT_EXPORT void F(cldll_func_t *pv);
CLIENT_EXPORT int Initialize(cl_enginefunc_t *pEnginefuncs, int iVersion);
CLIENT_EXPORT int HUD_GetRenderInterface(int version, render_api_t *renderfuncs);
CLIENT_EXPORT int HUD_MobilityInterface(mobile_engfuncs_t *mobileapi);
CLIENT_EXPORT int HUD_GetStudioModelInterface(int version, r_studio_interface_t **ppinterface, engine_studio_api_t *pstudio);

// The HUD.
CLIENT_EXPORT void HUD_Init(void);
CLIENT_EXPORT int HUD_VidInit(void);
CLIENT_EXPORT int HUD_Redraw(float time, int intermission);
CLIENT_EXPORT int HUD_UpdateClientData(client_data_t *cdata, float changeTime);
CLIENT_EXPORT void HUD_Reset(void);
CLIENT_EXPORT void HUD_Frame(double time);
CLIENT_EXPORT void HUD_Shutdown(void);

// Movement.
CLIENT_EXPORT void HUD_PlayerMove(playermove_t *ppmove, int server);
CLIENT_EXPORT void HUD_PlayerMoveInit(playermove_t *ppmove);
CLIENT_EXPORT char HUD_PlayerMoveTexture(char *name);
CLIENT_EXPORT int HUD_GetHullBounds(int hullnumber, float *mins, float *maxs);

// Input and camera.
CLIENT_EXPORT void IN_ActivateMouse(void);
CLIENT_EXPORT void IN_DeactivateMouse(void);
CLIENT_EXPORT void IN_MouseEvent(int mstate);
CLIENT_EXPORT void IN_ClearStates(void);
CLIENT_EXPORT void IN_Accumulate(void);
CLIENT_EXPORT void CL_CreateMove(float frametime, usercmd_t *cmd, int active);
CLIENT_EXPORT int CL_IsThirdPerson(void);
CLIENT_EXPORT void CL_CameraOffset(float *ofs);
CLIENT_EXPORT kbutton_t *KB_Find(const char *name);
CLIENT_EXPORT void CAM_Think(void);
CLIENT_EXPORT int HUD_Key_Event(int down, int keynum, const char *pszCurrentBinding);

// View, entities and effects.
CLIENT_EXPORT void V_CalcRefdef(ref_params_t *pparams);
CLIENT_EXPORT int HUD_AddEntity(int type, cl_entity_t *ent, const char *modelname);
CLIENT_EXPORT void HUD_CreateEntities(void);
CLIENT_EXPORT void HUD_DrawNormalTriangles(void);
CLIENT_EXPORT void HUD_DrawTransparentTriangles(void);
CLIENT_EXPORT void HUD_StudioEvent(const mstudioevent_t *event, cl_entity_t *entity);
CLIENT_EXPORT void HUD_TempEntUpdate(double frametime, double client_time, double cl_gravity, TEMPENTITY **ppTempEntFree,
	TEMPENTITY **ppTempEntActive, int (*Callback_AddVisibleEntity)(cl_entity_t *pEntity),
	void (*Callback_TempEntPlaySound)(TEMPENTITY *pTemp, float damp));
CLIENT_EXPORT cl_entity_t *HUD_GetUserEntity(int index);

// Prediction.
CLIENT_EXPORT void HUD_PostRunCmd(local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time,
	unsigned int random_seed);
CLIENT_EXPORT void HUD_TxferLocalOverrides(entity_state_t *state, const clientdata_t *client);
CLIENT_EXPORT void HUD_ProcessPlayerState(entity_state_t *dst, const entity_state_t *src);
CLIENT_EXPORT void HUD_TxferPredictionData(entity_state_t *ps, const entity_state_t *pps, clientdata_t *pcd,
	const clientdata_t *ppcd, weapon_data_t *wd, const weapon_data_t *pwd);

// Demos, packets, voice, director and the rest.
CLIENT_EXPORT void Demo_ReadBuffer(int size, unsigned char *buffer);
CLIENT_EXPORT int HUD_ConnectionlessPacket(const netadr_t *net_from, const char *args, char *response_buffer,
	int *response_buffer_size);
CLIENT_EXPORT void HUD_VoiceStatus(int entindex, qboolean bTalking);
CLIENT_EXPORT void HUD_DirectorMessage(int iSize, void *pbuf);
CLIENT_EXPORT void HUD_ChatInputPosition(int *x, int *y);
CLIENT_EXPORT int HUD_GetPlayerTeam(int iplayer);
