// The renderer interface's tables, one X-list each in slot order; the kit of
// host/core/slot_table.h turns each into its positions, checks and names.
#pragma once

#include "engine/ref_api.h"
#include "host/core/slot_table.h"

// ref_interface_t: the renderer's 78 slots.
// clang-format off
#define QORV_REF_INTERFACE_SLOTS(X, DATA)                                                                \
  X(R_Init) X(R_Shutdown) X(R_GetConfigName) X(R_SetDisplayTransform) X(GL_SetupAttributes)        \
  X(GL_InitExtensions) X(GL_ClearExtensions) X(R_GammaChanged) X(R_BeginFrame) X(R_RenderScene)     \
  X(R_EndFrame) X(R_PushScene) X(R_PopScene) X(GL_BackendStartFrame) X(GL_BackendEndFrame)          \
  X(R_ClearScreen) X(R_AllowFog) X(GL_SetRenderMode) X(R_AddEntity) X(R_ProcessEntData)             \
  X(R_ShowTextures) X(R_GetTextureOriginalBuffer) X(GL_LoadTextureFromBuffer) X(GL_ProcessTexture)  \
  X(R_SetupSky) X(R_Set2DMode) X(R_Set2DOffset) X(R_DrawStretchPic) X(FillRGBA) X(WorldToScreen)    \
  X(VID_ScreenShot) X(VID_CubemapShot) X(R_LightPoint) X(R_DecalShoot) X(R_DecalRemoveAll)          \
  X(R_CreateDecalList) X(R_ClearAllDecals) X(R_StudioEstimateFrame) X(R_StudioLerpMovement)         \
  X(R_StudioFillAPI) X(R_StudioSetDrawInterface) X(R_SetSkyCloudsTextures) X(GL_SubdivideSurface)   \
  X(CL_RunLightStyles) X(Mod_ProcessRenderData) X(Mod_StudioLoadTextures) X(CL_DrawParticles)       \
  X(CL_DrawTracers) X(CL_DrawBeams) X(RefGetParm) X(R_GetDetailScaleForTexture)                     \
  X(R_SetDetailScaleForTexture) X(GL_CreateTexture) X(GL_FindTexture) X(GL_TextureName)             \
  X(GL_TextureData) X(GL_LoadTexture) X(GL_FreeTexture) X(R_OverrideTextureSourceSize)              \
  X(GL_UpdateTexture) X(GL_Bind) X(GL_RenderFrame) X(GL_OrthoBounds) X(R_SpeedsMessage)             \
  X(Mod_GetCurrentVis) X(R_NewMap) X(R_ClearScene) X(TriRenderMode) X(Begin) X(End) X(Color4f)     \
  X(Color4ub) X(Vertex3fv) X(Vertex3f) X(CullFace) X(R_FillRenderAPI) X(R_FillTriAPI)               \
  X(MGUI_SetupDrawing)
// clang-format on

// ref_api_t: the engine's 104 slots. FN names a function slot, DATA a data slot.
// clang-format off
#define QORV_REF_API_SLOTS(FN, DATA)                                                               \
  FN(EngineGetParm) FN(Cvar_Get) FN(pfnGetCvarPointer) FN(pfnGetCvarFloat) FN(pfnGetCvarString)    \
  FN(Cvar_SetValue) FN(Cvar_Set) FN(Cvar_RegisterVariable) FN(Cvar_FullSet) FN(Cmd_AddCommand)     \
  FN(Cmd_RemoveCommand) FN(Cmd_Argc) FN(Cmd_Argv) FN(Cmd_Args) FN(Cbuf_AddText) FN(Cbuf_InsertText)\
  FN(Cbuf_Execute) FN(Con_Printf) FN(Con_DPrintf) FN(Con_Reportf) FN(Con_NPrintf) FN(Con_NXPrintf) \
  FN(CL_CenterPrint) FN(Con_DrawStringLen) FN(Con_DrawString) FN(CL_DrawCenterPrint)               \
  FN(R_BeamGetEntity) FN(CL_GetWaterEntity) FN(CL_AddVisibleEntity) FN(Mod_SampleSizeForFace)      \
  FN(Mod_BoxVisible) FN(Mod_PointInLeaf) FN(R_DrawWorldHull) FN(R_DrawModelHull)                   \
  FN(R_StudioGetAnim) FN(pfnStudioEvent) FN(CL_DrawEFX) FN(CL_ThinkParticle)                       \
  FN(R_FreeDeadParticles) FN(CL_AllocParticleFast) FN(CL_AllocElight) FN(GetDefaultSprite)         \
  FN(R_StoreEfrags) FN(Mod_ForName) FN(Mod_Extradata) FN(CL_EntitySetRemapColors)                  \
  FN(CL_GetRemapInfoForEntity) FN(CL_ExtraUpdate) FN(Host_Error) FN(COM_SetRandomSeed)             \
  FN(COM_RandomFloat) FN(COM_RandomLong) FN(GetScreenFade) FN(CL_GetScreenInfo)                    \
  FN(SetLocalLightLevel) FN(Sys_CheckParm) FN(pfnPlayerInfo) FN(pfnGetPlayerState)                 \
  FN(Mod_CacheCheck) FN(Mod_LoadCacheFile) FN(Mod_Calloc) FN(_Mem_AllocPool) FN(_Mem_FreePool)     \
  FN(_Mem_Alloc) FN(_Mem_Realloc) FN(_Mem_Free) FN(COM_LoadLibrary) FN(COM_FreeLibrary)            \
  FN(COM_GetProcAddress) FN(R_Init_Video) FN(R_Free_Video) FN(GL_SetAttribute) FN(GL_GetAttribute) \
  FN(GL_GetProcAddress) FN(GL_SwapBuffers) FN(SW_CreateBuffer) FN(SW_LockBuffer)                   \
  FN(SW_UnlockBuffer) FN(R_FatPVS) FN(GetOverviewParms) FN(pfnTime) FN(EV_GetPhysent)              \
  FN(EV_TraceSurface) FN(PM_TraceLine) FN(EV_VisTraceLine) FN(CL_TraceLine) FN(Image_AddCmdFlags)  \
  FN(Image_SetForceFlags) FN(Image_ClearForceFlags) FN(Image_CustomPalette) FN(Image_Process)      \
  FN(FS_LoadImage) FN(FS_SaveImage) FN(FS_CopyImage) FN(FS_FreeImage) FN(Image_SetMDLPointer)      \
  FN(Image_GetPFDesc) FN(Image_CalcImageSize) FN(pfnDrawNormalTriangles)                           \
  FN(pfnDrawTransparentTriangles) DATA(drawFuncs) DATA(fsapi) FN(R_GetWindowHandle)                \
  FN(R_GetSpriteFrame)
// clang-format on

// fs_api_t: the engine's file-system table for renderers.
#define QORV_FS_API_SLOTS(FN, DATA) FN(FileExists) FN(AllowDirectPaths)

namespace host {

// The renderer's table, built from the interface list above. The list order is checked against
// ref_interface_t's layout by the static_asserts in ref_slots.cpp, so a name added, dropped or
// moved out of struct order fails to compile rather than shifting every later slot. The same list
// gives kRefInterfaceNames, whose index is what RefInterfaceSlot returns, so a name's slot number
// is its position in this list.
QORV_SLOT_TABLE(RefInterfaceSlots, ref_interface_t, QORV_REF_INTERFACE_SLOTS);
// The engine's table. Its list takes separate FN and DATA macros so function slots and the two
// data slots, drawFuncs and fsapi, can be expanded differently; ref_slots.cpp expands both the
// same way, since counts and offsets treat them alike. MakeRefEngineTable starts from this table's
// Stubbed form and serves individual slots over it, so every slot left unserved keeps its
// recording stub answering zero.
QORV_SLOT_TABLE(RefApiSlots, ref_api_t, QORV_REF_API_SLOTS);
// The renderer's file-system table, listing two function slots. MakeFileSystem starts from this
// table's Stubbed form and serves both listed slots, FileExists and AllowDirectPaths. Unlike the
// two tables above, this list has no count or offset check in ref_slots.cpp.
QORV_SLOT_TABLE(FsApiSlots, fs_api_t, QORV_FS_API_SLOTS);

}  // namespace host
