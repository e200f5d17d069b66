// Everything the engine can call in the client library by name, one line each:
// X(result type, name, parameters). The binding exports come first, then the entry
// points that F places in the client table, then the input entry points the engine
// finds by plain name beside the table's. exports.h declares them from this list and
// the build writes the library's version script from it (client.map.in), so a name
// is exported exactly when it is listed here. No includes: the version script is
// made from this file alone.
#pragma once

// clang-format off
#define CLIENT_EXPORT_LIST(X) \
	/* Binding, in the engine's order. */ \
	X(void, F, (cldll_func_t *pv)) \
	X(int, Initialize, (cl_enginefunc_t *pEnginefuncs, int iVersion)) \
	X(IBaseInterface *, CreateInterface, (const char *pName, int *pReturnCode)) \
	X(int, HUD_GetRenderInterface, (int version, render_api_t *renderfuncs)) \
	X(int, HUD_MobilityInterface, (mobile_engfuncs_t *mobileapi)) \
	X(int, HUD_GetStudioModelInterface, (int version, r_studio_interface_t **ppinterface, engine_studio_api_t *pstudio)) \
\
	/* The HUD. */ \
	X(void, HUD_Init, (void)) \
	X(int, HUD_VidInit, (void)) \
	X(int, HUD_Redraw, (float time, int intermission)) \
	X(int, HUD_UpdateClientData, (client_data_t *cdata, float changeTime)) \
	X(void, HUD_Reset, (void)) \
	X(void, HUD_Frame, (double time)) \
	X(void, HUD_Shutdown, (void)) \
\
	/* Movement. */ \
	X(void, HUD_PlayerMove, (playermove_t *ppmove, int server)) \
	X(void, HUD_PlayerMoveInit, (playermove_t *ppmove)) \
	X(char, HUD_PlayerMoveTexture, (char *name)) \
	X(int, HUD_GetHullBounds, (int hullnumber, float *mins, float *maxs)) \
\
	/* Input and camera. */ \
	X(void, IN_ActivateMouse, (void)) \
	X(void, IN_DeactivateMouse, (void)) \
	X(void, IN_MouseEvent, (int mstate)) \
	X(void, IN_ClearStates, (void)) \
	X(void, IN_Accumulate, (void)) \
	X(void, CL_CreateMove, (float frametime, usercmd_t *cmd, int active)) \
	X(int, CL_IsThirdPerson, (void)) \
	X(void, CL_CameraOffset, (float *ofs)) \
	X(kbutton_t *, KB_Find, (const char *name)) \
	X(void, CAM_Think, (void)) \
	X(int, HUD_Key_Event, (int down, int keynum, const char *pszCurrentBinding)) \
\
	/* View, entities and effects. */ \
	X(void, V_CalcRefdef, (ref_params_t *pparams)) \
	X(int, HUD_AddEntity, (int type, cl_entity_t *ent, const char *modelname)) \
	X(void, HUD_CreateEntities, (void)) \
	X(void, HUD_DrawNormalTriangles, (void)) \
	X(void, HUD_DrawTransparentTriangles, (void)) \
	X(void, HUD_StudioEvent, (const mstudioevent_t *event, cl_entity_t *entity)) \
	X(void, HUD_TempEntUpdate, (double frametime, double client_time, double cl_gravity, TEMPENTITY **ppTempEntFree, \
		TEMPENTITY **ppTempEntActive, int (*Callback_AddVisibleEntity)(cl_entity_t *pEntity), \
		void (*Callback_TempEntPlaySound)(TEMPENTITY *pTemp, float damp))) \
	X(cl_entity_t *, HUD_GetUserEntity, (int index)) \
\
	/* Prediction. */ \
	X(void, HUD_PostRunCmd, (local_state_t *from, local_state_t *to, usercmd_t *cmd, int runfuncs, double time, \
		unsigned int random_seed)) \
	X(void, HUD_TxferLocalOverrides, (entity_state_t *state, const clientdata_t *client)) \
	X(void, HUD_ProcessPlayerState, (entity_state_t *dst, const entity_state_t *src)) \
	X(void, HUD_TxferPredictionData, (entity_state_t *ps, const entity_state_t *pps, clientdata_t *pcd, \
		const clientdata_t *ppcd, weapon_data_t *wd, const weapon_data_t *pwd)) \
\
	/* Demos, packets, voice, director and the rest. */ \
	X(void, Demo_ReadBuffer, (int size, unsigned char *buffer)) \
	X(int, HUD_ConnectionlessPacket, (const netadr_t *net_from, const char *args, char *response_buffer, \
		int *response_buffer_size)) \
	X(void, HUD_VoiceStatus, (int entindex, qboolean bTalking)) \
	X(void, HUD_DirectorMessage, (int iSize, void *pbuf)) \
	X(void, HUD_ChatInputPosition, (int *x, int *y)) \
	X(int, HUD_GetPlayerTeam, (int iplayer)) \
	X(void, CL_MuzzleFlash, (cl_entity_t *entity, vec3_record_t pos, int type)) \
\
	/* Input by plain name: stick and look deltas, and the camera reset. */ \
	X(void, IN_ClientMoveEvent, (float forwardmove, float sidemove)) \
	X(void, IN_ClientLookEvent, (float relyaw, float relpitch)) \
	X(void, CAM_ClearStates, (void))
// clang-format on
