// The slot names of the engine's menu tables, in slot order, for the stand-in engine's
// stubs and its call log. Each list is checked against the declared tables at compile
// time (menu_slots.cpp), so a slot moved there fails the build.
#pragma once

#include <cstddef>

// ui_enginefuncs_s: 83 slots.
#define QORV_UI_ENGINE_SLOTS(X)                                                                     \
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

// ui_extendedfuncs_s: 14 slots. FN names a function slot, DATA a data slot.
#define QORV_UI_EXTENDED_SLOTS(FN, DATA)                                                            \
  FN(pfnEnableTextInput) FN(pfnUtfProcessChar) FN(pfnUtfMoveLeft) FN(pfnUtfMoveRight)                \
  FN(pfnGetRenderers) FN(pfnDoubleTime) FN(pfnParseFile) FN(pfnAdrToString) FN(pfnCompareAdr)        \
  FN(pfnGetNativeObject) DATA(pNetAPI) FN(pfnGetGameInfo) FN(pfnGetModInfo) FN(pfnGetModInfoCount)

// net_api_s: 11 slots.
#define QORV_NET_API_SLOTS(X)                                                                       \
  X(InitNetworking) X(Status) X(SendRequest) X(CancelRequest) X(CancelAllRequests) X(AdrToString)    \
  X(CompareAdr) X(StringToAdr) X(ValueForKey) X(RemoveKey) X(SetValueForKey)

namespace host {

constexpr size_t kUiEngineSlots = 83;
constexpr size_t kUiExtendedSlots = 14;
constexpr size_t kNetApiSlots = 11;

extern const char *const kUiEngineNames[kUiEngineSlots];
extern const char *const kUiExtendedNames[kUiExtendedSlots];
extern const char *const kNetApiNames[kNetApiSlots];

// Slot positions by name.
enum UiEngineSlotIndex {
#define QORV_INDEX(name) kUiIndex_##name,
  QORV_UI_ENGINE_SLOTS(QORV_INDEX)
#undef QORV_INDEX
};
enum UiExtendedSlotIndex {
#define QORV_INDEX(name) kExtIndex_##name,
  QORV_UI_EXTENDED_SLOTS(QORV_INDEX, QORV_INDEX)
#undef QORV_INDEX
};
enum NetApiSlotIndex {
#define QORV_INDEX(name) kNetIndex_##name,
  QORV_NET_API_SLOTS(QORV_INDEX)
#undef QORV_INDEX
};

// Tags for the recording stubs.
struct UiEngineTag {
  static const char *Name(size_t slot) { return kUiEngineNames[slot]; }
};
struct UiExtendedTag {
  static const char *Name(size_t slot) { return kUiExtendedNames[slot]; }
};
struct NetApiTag {
  static const char *Name(size_t slot) { return kNetApiNames[slot]; }
};

}  // namespace host
