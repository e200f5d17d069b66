// The client library's tables and those the stand-in engine hands it, one X-list each in
// slot order; the kit of host/core/slot_table.h turns each into its positions, checks and
// names. FN names a function slot, DATA a data slot.
#pragma once

#include "engine/cdll_int.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"
#include "engine/studio_api.h"
#include "host/core/slot_table.h"

// cldll_func_t: the client's 43 slots.
// clang-format off
#define QORV_CLIENT_SLOTS(X, DATA) \
  X(pInitFunc) X(pHudInitFunc) X(pHudVidInitFunc) X(pHudRedrawFunc) X(pHudUpdateClientDataFunc) \
  X(pHudResetFunc) X(pClientMove) X(pClientMoveInit) X(pClientTextureType) X(pIN_ActivateMouse) \
  X(pIN_DeactivateMouse) X(pIN_MouseEvent) X(pIN_ClearStates) X(pIN_Accumulate) X(pCL_CreateMove) \
  X(pCL_IsThirdPerson) X(pCL_GetCameraOffsets) X(pFindKey) X(pCamThink) X(pCalcRefdef) X(pAddEntity) \
  X(pCreateEntities) X(pDrawNormalTriangles) X(pDrawTransparentTriangles) X(pStudioEvent) \
  X(pPostRunCmd) X(pShutdown) X(pTxferLocalOverrides) X(pProcessPlayerState) X(pTxferPredictionData) \
  X(pReadDemoBuffer) X(pConnectionlessPacket) X(pGetHullBounds) X(pHudFrame) X(pKeyEvent) \
  X(pTempEntUpdate) X(pGetUserEntity) X(pVoiceStatus) X(pDirectorMessage) X(pStudioInterface) \
  X(pChatInputPosition) X(pGetPlayerTeam) X(pClientFactory)
// clang-format on

// cl_enginefunc_t: 135 slots.
// clang-format off
#define QORV_CL_ENGINE_SLOTS(FN, DATA) \
  FN(pfnSPR_Load) FN(pfnSPR_Frames) FN(pfnSPR_Height) FN(pfnSPR_Width) FN(pfnSPR_Set) FN(pfnSPR_Draw) \
  FN(pfnSPR_DrawHoles) FN(pfnSPR_DrawAdditive) FN(pfnSPR_EnableScissor) FN(pfnSPR_DisableScissor) \
  FN(pfnSPR_GetList) FN(pfnFillRGBA) FN(pfnGetScreenInfo) FN(pfnSetCrosshair) FN(pfnRegisterVariable) \
  FN(pfnGetCvarFloat) FN(pfnGetCvarString) FN(pfnAddCommand) FN(pfnHookUserMsg) FN(pfnServerCmd) \
  FN(pfnClientCmd) FN(pfnGetPlayerInfo) FN(pfnPlaySoundByName) FN(pfnPlaySoundByIndex) \
  FN(pfnAngleVectors) FN(pfnTextMessageGet) FN(pfnDrawCharacter) FN(pfnDrawConsoleString) \
  FN(pfnDrawSetTextColor) FN(pfnDrawConsoleStringLen) FN(pfnConsolePrint) FN(pfnCenterPrint) \
  FN(GetWindowCenterX) FN(GetWindowCenterY) FN(GetViewAngles) FN(SetViewAngles) FN(GetMaxClients) \
  FN(Cvar_SetValue) FN(Cmd_Argc) FN(Cmd_Argv) FN(Con_Printf) FN(Con_DPrintf) FN(Con_NPrintf) \
  FN(Con_NXPrintf) FN(PhysInfo_ValueForKey) FN(ServerInfo_ValueForKey) FN(GetClientMaxspeed) \
  FN(CheckParm) FN(Key_Event) FN(GetMousePosition) FN(IsNoClipping) FN(GetLocalPlayer) \
  FN(GetViewModel) FN(GetEntityByIndex) FN(GetClientTime) FN(V_CalcShake) FN(V_ApplyShake) \
  FN(PM_PointContents) FN(PM_WaterEntity) FN(PM_TraceLine) FN(CL_LoadModel) FN(CL_CreateVisibleEntity) \
  FN(GetSpritePointer) FN(pfnPlaySoundByNameAtLocation) FN(pfnPrecacheEvent) FN(pfnPlaybackEvent) \
  FN(pfnWeaponAnim) FN(pfnRandomFloat) FN(pfnRandomLong) FN(pfnHookEvent) FN(Con_IsVisible) \
  FN(pfnGetGameDirectory) FN(pfnGetCvarPointer) FN(Key_LookupBinding) FN(pfnGetLevelName) \
  FN(pfnGetScreenFade) FN(pfnSetScreenFade) FN(MGui_GetPanel) FN(MGui_ViewportPaintBackground) \
  FN(COM_LoadFile) FN(COM_ParseFile) FN(COM_FreeFile) DATA(pTriAPI) DATA(pEfxAPI) DATA(pEventAPI) \
  DATA(pDemoAPI) DATA(pNetAPI) DATA(pVoiceTweak) FN(IsSpectateOnly) FN(LoadMapSprite) \
  FN(COM_AddAppDirectoryToSearchPath) FN(COM_ExpandFilename) FN(PlayerInfo_ValueForKey) \
  FN(PlayerInfo_SetValueForKey) FN(GetPlayerUniqueID) FN(GetTrackerIDForPlayer) \
  FN(GetPlayerForTrackerID) FN(pfnServerCmdUnreliable) FN(pfnGetMousePos) FN(pfnSetMousePos) \
  FN(pfnSetMouseEnable) FN(GetFirstCvarPtr) FN(GetFirstCmdFunctionHandle) FN(GetNextCmdFunctionHandle) \
  FN(GetCmdFunctionName) FN(hudGetClientOldTime) FN(hudGetServerGravityValue) FN(hudGetModelByIndex) \
  FN(pfnSetFilterMode) FN(pfnSetFilterColor) FN(pfnSetFilterBrightness) FN(pfnSequenceGet) \
  FN(pfnSPR_DrawGeneric) FN(pfnSequencePickSentence) FN(pfnDrawString) FN(pfnDrawStringReverse) \
  FN(LocalPlayerInfo_ValueForKey) FN(pfnMGUI2DrawCharacter) FN(pfnMGUI2DrawCharacterAdd) \
  FN(COM_GetApproxWavePlayLength) FN(pfnGetCareerUI) FN(Cvar_Set) FN(pfnIsCareerMatch) \
  FN(pfnPlaySoundVoiceByName) FN(pfnPrimeMusicStream) FN(GetAbsoluteTime) \
  FN(pfnProcessTutorMessageDecayBuffer) FN(pfnConstructTutorMessageDecayBuffer) \
  FN(pfnResetTutorMessageDecayData) FN(pfnPlaySoundByNameAtPitch) FN(pfnFillRGBABlend) FN(pfnGetAppID) \
  FN(pfnGetAliasList) FN(pfnMguiWrap2_GetMouseDelta) FN(pfnFilteredClientCmd)
// clang-format on

// triangleapi_t: 20 slots.
// clang-format off
#define QORV_TRI_SLOTS(FN, DATA) \
  DATA(version) FN(RenderMode) FN(Begin) FN(End) FN(Color4f) FN(Color4ub) FN(TexCoord2f) FN(Vertex3fv) \
  FN(Vertex3f) FN(Brightness) FN(CullFace) FN(SpriteTexture) FN(WorldToScreen) FN(Fog) \
  FN(ScreenToWorld) FN(GetMatrix) FN(BoxInPVS) FN(LightAtPoint) FN(Color4fRendermode) FN(FogParams)
// clang-format on

// efx_api_t: 73 slots.
// clang-format off
#define QORV_EFX_SLOTS(FN, DATA) \
  FN(R_AllocParticle) FN(R_BlobExplosion) FN(R_Blood) FN(R_BloodSprite) FN(R_BloodStream) \
  FN(R_BreakModel) FN(R_Bubbles) FN(R_BubbleTrail) FN(R_BulletImpactParticles) FN(R_EntityParticles) \
  FN(R_Explosion) FN(R_FizzEffect) FN(R_FireField) FN(R_FlickerParticles) FN(R_FunnelSprite) \
  FN(R_Implosion) FN(R_LargeFunnel) FN(R_LavaSplash) FN(R_MultiGunshot) FN(R_MuzzleFlash) \
  FN(R_ParticleBox) FN(R_ParticleBurst) FN(R_ParticleExplosion) FN(R_ParticleExplosion2) \
  FN(R_ParticleLine) FN(R_PlayerSprites) FN(R_Projectile) FN(R_RicochetSound) FN(R_RicochetSprite) \
  FN(R_RocketFlare) FN(R_RocketTrail) FN(R_RunParticleEffect) FN(R_ShowLine) FN(R_SparkEffect) \
  FN(R_SparkShower) FN(R_SparkStreaks) FN(R_Spray) FN(R_Sprite_Explode) FN(R_Sprite_Smoke) \
  FN(R_Sprite_Spray) FN(R_Sprite_Trail) FN(R_Sprite_WallPuff) FN(R_StreakSplash) FN(R_TracerEffect) \
  FN(R_UserTracerParticle) FN(R_TracerParticles) FN(R_TeleportSplash) FN(R_TempSphereModel) \
  FN(R_TempModel) FN(R_DefaultSprite) FN(R_TempSprite) FN(Draw_DecalIndex) FN(Draw_DecalIndexFromName) \
  FN(R_DecalShoot) FN(R_AttachTentToPlayer) FN(R_KillAttachedTents) FN(R_BeamCirclePoints) \
  FN(R_BeamEntPoint) FN(R_BeamEnts) FN(R_BeamFollow) FN(R_BeamKill) FN(R_BeamLightning) \
  FN(R_BeamPoints) FN(R_BeamRing) FN(CL_AllocDlight) FN(CL_AllocElight) FN(CL_TempEntAlloc) \
  FN(CL_TempEntAllocNoModel) FN(CL_TempEntAllocHigh) FN(CL_TentEntAllocCustom) FN(R_GetPackedColor) \
  FN(R_LookupColor) FN(R_DecalRemoveAll)
// clang-format on

// event_api_t: 22 slots.
// clang-format off
#define QORV_EVENT_SLOTS(FN, DATA) \
  DATA(version) FN(EV_PlaySound) FN(EV_StopSound) FN(EV_FindModelIndex) FN(EV_IsLocal) \
  FN(EV_LocalPlayerDucking) FN(EV_LocalPlayerViewheight) FN(EV_LocalPlayerBounds) \
  FN(EV_IndexFromTrace) FN(EV_GetPhysent) FN(EV_SetUpPlayerPrediction) FN(EV_PushPMStates) \
  FN(EV_PopPMStates) FN(EV_SetSolidPlayers) FN(EV_SetTraceHull) FN(EV_PlayerTrace) \
  FN(EV_WeaponAnimation) FN(EV_PrecacheEvent) FN(EV_PlaybackEvent) FN(EV_TraceTexture) \
  FN(EV_StopAllSounds) FN(EV_KillEvents)
// clang-format on

// demo_api_t: 4 slots.
// clang-format off
#define QORV_DEMO_SLOTS(FN, DATA) \
  FN(IsRecording) FN(IsPlayingback) FN(IsTimeDemo) FN(WriteBuffer)
// clang-format on

// render_api_t: 66 slots.
// clang-format off
#define QORV_RENDER_SLOTS(FN, DATA) \
  FN(RenderGetParm) FN(GetDetailScaleForTexture) FN(GetExtraParmsForTexture) FN(GetLightStyle) \
  FN(GetDynamicLight) FN(GetEntityLight) FN(LightToTexGamma) FN(GetFrameTime) FN(R_SetCurrentEntity) \
  FN(R_SetCurrentModel) FN(R_FatPVS) FN(R_StoreEfrags) FN(GL_FindTexture) FN(GL_TextureName) \
  FN(GL_TextureData) FN(GL_LoadTexture) FN(GL_CreateTexture) FN(GL_LoadTextureArray) \
  FN(GL_CreateTextureArray) FN(GL_FreeTexture) FN(DrawSingleDecal) FN(R_DecalSetupVerts) \
  FN(R_EntityRemoveDecals) FN(AVI_LoadVideo) FN(AVI_GetVideoInfo) FN(AVI_GetVideoFrameNumber) \
  FN(AVI_GetVideoFrame) FN(AVI_UploadRawFrame) FN(AVI_FreeVideo) FN(AVI_IsActive) FN(AVI_StreamSound) \
  FN(AVI_Reserved0) FN(AVI_Reserved1) FN(GL_Bind) FN(GL_SelectTexture) FN(GL_LoadTextureMatrix) \
  FN(GL_TexMatrixIdentity) FN(GL_CleanUpTextureUnits) FN(GL_TexGen) FN(GL_TextureTarget) \
  FN(GL_TexCoordArrayMode) FN(GL_GetProcAddress) FN(GL_UpdateTexSize) FN(GL_Reserved0) \
  FN(GL_Reserved1) FN(GL_DrawParticles) FN(EnvShot) FN(SPR_LoadExt) FN(LightVec) FN(StudioGetTexture) \
  FN(GetOverviewParms) FN(GetFileByIndex) FN(pfnSaveFile) FN(R_Reserved0) FN(pfnMemAlloc) \
  FN(pfnMemFree) FN(pfnGetFilesList) FN(pfnFileBufferCRC32) FN(COM_CompareFileTime) FN(Host_Error) \
  FN(pfnGetModel) FN(pfnTime) FN(Cvar_Set) FN(S_FadeMusicVolume) FN(SetRandomSeed) \
  FN(R_ClearAllDecals)
// clang-format on

// mobile_engfuncs_t: 12 slots.
// clang-format off
#define QORV_MOBILE_SLOTS(FN, DATA) \
  DATA(version) FN(pfnVibrate) FN(pfnEnableTextInput) FN(pfnTouchAddClientButton) \
  FN(pfnTouchAddDefaultButton) FN(pfnTouchHideButtons) FN(pfnTouchRemoveButton) \
  FN(pfnTouchSetClientOnly) FN(pfnTouchResetDefaultButtons) FN(pfnDrawScaledCharacter) FN(pfnSys_Warn) \
  FN(pfnGetNativeObject)
// clang-format on

// engine_studio_api_t: 46 slots.
// clang-format off
#define QORV_STUDIO_SLOTS(FN, DATA) \
  FN(Mem_Calloc) FN(Cache_Check) FN(LoadCacheFile) FN(Mod_ForName) FN(Mod_Extradata) \
  FN(GetModelByIndex) FN(GetCurrentEntity) FN(PlayerInfo) FN(GetPlayerState) FN(GetViewEntity) \
  FN(GetTimes) FN(GetCvar) FN(GetViewInfo) FN(GetChromeSprite) FN(GetModelCounters) FN(GetAliasScale) \
  FN(StudioGetBoneTransform) FN(StudioGetLightTransform) FN(StudioGetAliasTransform) \
  FN(StudioGetRotationMatrix) FN(StudioSetupModel) FN(StudioCheckBBox) FN(StudioDynamicLight) \
  FN(StudioEntityLight) FN(StudioSetupLighting) FN(StudioDrawPoints) FN(StudioDrawHulls) \
  FN(StudioDrawAbsBBox) FN(StudioDrawBones) FN(StudioSetupSkin) FN(StudioSetRemapColors) \
  FN(SetupPlayerModel) FN(StudioClientEvents) FN(GetForceFaceFlags) FN(SetForceFaceFlags) \
  FN(StudioSetHeader) FN(SetRenderModel) FN(SetupRenderer) FN(RestoreRenderer) FN(SetChromeOrigin) \
  FN(IsHardware) FN(GL_StudioDrawShadow) FN(GL_SetRenderMode) FN(StudioSetRenderamt) \
  FN(StudioSetCullState) FN(StudioRenderShadow)
// clang-format on

namespace host {

// ClientFuncSlots covers the client library's own table. Every entry goes through X, so none is
// marked as data. The "call SLOT" verb looks a member name up with Find, which is negative when no
// member has it. It then hands VisitFunction the filled table, the position and a visitor that
// receives the slot's pointer and member name. That visitor refuses pTempEntUpdate by its type,
// since its callback parameters cannot be spelled on a scenario line.
QORV_SLOT_TABLE(ClientFuncSlots, cldll_func_t, QORV_CLIENT_SLOTS);
// ClEngineSlots covers the engine's table for the client. Its six DATA entries, pTriAPI through
// pVoiceTweak, sit between COM_FreeFile and IsSpectateOnly where the struct declares them, so
// positions after them count them too. A member added or moved anywhere but its declared place
// shifts every position after it. The tables behind pTriAPI, pEfxAPI, pEventAPI and pDemoAPI have
// their own lists in this header; pNetAPI and pVoiceTweak have none.
QORV_SLOT_TABLE(ClEngineSlots, cl_enginefunc_t, QORV_CL_ENGINE_SLOTS);
// TriApiSlots: version opens the list as a data slot ahead of RenderMode, so the function slots
// start one place in and a lookup by name must not treat version as callable.
QORV_SLOT_TABLE(TriApiSlots, triangleapi_t, QORV_TRI_SLOTS);
// EfxApiSlots lists only function slots. InstallMatchEfxSlots fills CL_AllocDlight through its
// member pointer, not through a position from this list.
QORV_SLOT_TABLE(EfxApiSlots, efx_api_t, QORV_EFX_SLOTS);
// EventApiSlots: as with the triangle table, version comes first as data, before EV_PlaySound and
// the other function slots.
QORV_SLOT_TABLE(EventApiSlots, event_api_t, QORV_EVENT_SLOTS);
// DemoApiSlots: four function slots and no data, so DATA goes unused in this list.
QORV_SLOT_TABLE(DemoApiSlots, demo_api_t, QORV_DEMO_SLOTS);
// RenderApiSlots: the reserved entries (AVI_Reserved0, GL_Reserved0, R_Reserved0 and the like)
// stay in the list as function slots so the positions after them match the struct.
// InstallMatchRenderSlots serves six of these members directly by member pointer.
QORV_SLOT_TABLE(RenderApiSlots, render_api_t, QORV_RENDER_SLOTS);
// MobileSlots: version leads as data; the remaining entries, through pfnGetNativeObject, are
// functions.
QORV_SLOT_TABLE(MobileSlots, mobile_engfuncs_t, QORV_MOBILE_SLOTS);
// StudioApiSlots: every entry is a function slot, kept in the struct's order from Mem_Calloc to
// StudioRenderShadow.
QORV_SLOT_TABLE(StudioApiSlots, engine_studio_api_t, QORV_STUDIO_SLOTS);

}  // namespace host
