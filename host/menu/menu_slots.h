// The engine's menu tables, one X-list each in slot order; the kit of
// host/core/slot_table.h turns each into its positions, checks and names.
#pragma once

#include "engine/menu_api.h"
#include "host/core/slot_table.h"

// ui_enginefuncs_s: 83 slots.
// clang-format off
#define QORV_UI_ENGINE_SLOTS(X, DATA)                                                                   \
  X(pfnPIC_Load) X(pfnPIC_Free) X(pfnPIC_Width) X(pfnPIC_Height) X(pfnPIC_Set) X(pfnPIC_Draw)       \
  X(pfnPIC_DrawHoles) X(pfnPIC_DrawTrans) X(pfnPIC_DrawAdditive) X(pfnPIC_EnableScissor)             \
  X(pfnPIC_DisableScissor) X(pfnFillRGBA) X(pfnRegisterVariable) X(pfnGetCvarFloat)                  \
  X(pfnGetCvarString) X(pfnCvarSetString) X(pfnCvarSetValue) X(pfnAddCommand) X(pfnClientCmd)        \
  X(pfnDelCommand) X(pfnCmdArgc) X(pfnCmdArgv) X(pfnCmd_Args) X(Con_Printf) X(Con_DPrintf)           \
  X(Con_NPrintf) X(Con_NXPrintf) X(pfnPlayLocalSound) X(pfnDrawLogo) X(pfnGetLogoWidth)              \
  X(pfnGetLogoHeight) X(pfnGetLogoLength) X(pfnDrawCharacter) X(pfnDrawConsoleString)                \
  X(pfnDrawSetTextColor) X(pfnDrawConsoleStringLen) X(pfnSetConsoleDefaultColor)                     \
  X(pfnGetPlayerModel) X(pfnSetModel) X(pfnClearScene) X(pfnRenderScene) X(CL_CreateVisibleEntity)   \
  X(pfnHostError) X(pfnFileExists) X(pfnGetGameDir) X(pfnCreateMapsList) X(pfnClientInGame)          \
  X(pfnClientJoin) X(COM_LoadFile) X(COM_ParseFile) X(COM_FreeFile) X(pfnKeyClearStates)             \
  X(pfnSetKeyDest) X(pfnKeynumToString) X(pfnKeyGetBinding) X(pfnKeySetBinding) X(pfnKeyIsDown)      \
  X(pfnKeyGetOverstrikeMode) X(pfnKeySetOverstrikeMode) X(pfnKeyGetState) X(pfnMemAlloc)             \
  X(pfnMemFree) X(pfnGetGameInfo) X(pfnGetGamesList) X(pfnGetFilesList) X(pfnGetSaveComment)         \
  X(pfnGetDemoComment) X(pfnCheckGameDll) X(pfnGetClipboardData) X(pfnShellExecute)                  \
  X(pfnWriteServerConfig) X(pfnChangeInstance) X(pfnPlayBackgroundTrack) X(pfnHostEndGame)           \
  X(pfnRandomFloat) X(pfnRandomLong) X(pfnSetCursor) X(pfnIsMapValid) X(pfnProcessImage)             \
  X(pfnCompareFileTime) X(pfnGetModeString) X(COM_SaveFile) X(COM_RemoveFile)
// clang-format on

// ui_extendedfuncs_s: 14 slots. FN names a function slot, DATA a data slot.
// clang-format off
#define QORV_UI_EXTENDED_SLOTS(FN, DATA)                                                            \
  FN(pfnEnableTextInput) FN(pfnUtfProcessChar) FN(pfnUtfMoveLeft) FN(pfnUtfMoveRight)                \
  FN(pfnGetRenderers) FN(pfnDoubleTime) FN(pfnParseFile) FN(pfnAdrToString) FN(pfnCompareAdr)        \
  FN(pfnGetNativeObject) DATA(pNetAPI) FN(pfnGetGameInfo) FN(pfnGetModInfo) FN(pfnGetModInfoCount)
// clang-format on

// net_api_s: 11 slots.
// clang-format off
#define QORV_NET_API_SLOTS(X, DATA)                                                                     \
  X(InitNetworking) X(Status) X(SendRequest) X(CancelRequest) X(CancelAllRequests) X(AdrToString)    \
  X(CompareAdr) X(StringToAdr) X(ValueForKey) X(RemoveKey) X(SetValueForKey)
// clang-format on

namespace host {

// The engine table's list is checked in menu_slots.cpp twice: its number of names against
// kUiEngineSlots, and each member's offset against its kUiIndex_ position times the size of a
// pointer. A member added to ui_enginefuncs_s therefore has to be added to the list at the same
// place, or the build fails.
QORV_SLOT_TABLE(UiEngineSlots, ui_enginefuncs_s, QORV_UI_ENGINE_SLOTS);
// The list marks pNetAPI with DATA, yet menu_slots.cpp passes one macro for both FN and DATA. The
// data slot is therefore counted, checked for its offset against kExtIndex_pNetAPI and given a
// name in kUiExtendedNames exactly like the function slots around it, and the list's 14 entries
// keep their struct order.
QORV_SLOT_TABLE(UiExtendedSlots, ui_extendedfuncs_s, QORV_UI_EXTENDED_SLOTS);
// The net_api_s list is checked the same way through kNetIndex_ positions and kNetApiSlots, and it
// gives kNetApiNames. A member moved in net_api_s without the matching move here fails the build.
QORV_SLOT_TABLE(NetApiSlots, net_api_s, QORV_NET_API_SLOTS);

}  // namespace host
