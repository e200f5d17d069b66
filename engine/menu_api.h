// The engine's function tables for the menu, in slot order, as the engine hands
// them to GetMenuAPI (83 slots) and GetExtAPI (14 slots, one of them the net_api
// table). A slot the menu never calls is carried with the engine's signature all
// the same, so that the table keeps its size and order.
#pragma once

#include "engine/basetypes.h"
#include "engine/cvar.h"
#include "engine/menu_preview.h"
#include "engine/menu_records.h"

QORV_EXTERN_C_BEGIN

// Tag names serve as type names in C too.
typedef struct ui_enginefuncs_s ui_enginefuncs_s;
typedef struct net_api_s net_api_s;
typedef struct ui_extendedfuncs_s ui_extendedfuncs_s;

typedef int HIMAGE;  // engine picture number; 0 = none

// Destinations of pfnSetKeyDest.
enum
{
	KEY_CONSOLE = 0,
	KEY_GAME = 1,
	KEY_MENU = 2
};

struct ui_enginefuncs_s
{
	// Pictures.
	HIMAGE (*pfnPIC_Load)(const char *path, const uint8_t *data, int length, int flags);  // data null = from the file
	void (*pfnPIC_Free)(const char *path);
	int (*pfnPIC_Width)(HIMAGE pic);
	int (*pfnPIC_Height)(HIMAGE pic);
	void (*pfnPIC_Set)(HIMAGE pic, int r, int g, int b, int a);                       // picture and tint of the next draws
	void (*pfnPIC_Draw)(int x, int y, int width, int height, const wrect_s *source);  // source null = whole
	void (*pfnPIC_DrawHoles)(int x, int y, int width, int height, const wrect_s *source);
	void (*pfnPIC_DrawTrans)(int x, int y, int width, int height, const wrect_s *source);  // alpha-blended
	void (*pfnPIC_DrawAdditive)(int x, int y, int width, int height, const wrect_s *source);
	void (*pfnPIC_EnableScissor)(int x, int y, int width, int height);
	void (*pfnPIC_DisableScissor)(void);

	// Screen.
	void (*pfnFillRGBA)(int x, int y, int width, int height, int r, int g, int b, int a);

	// Console variables and commands.
	cvar_t *(*pfnRegisterVariable)(const char *name, const char *value, int flags);  // FCVAR_*
	float (*pfnGetCvarFloat)(const char *name);
	const char *(*pfnGetCvarString)(const char *name);  // "" for an unknown variable
	void (*pfnCvarSetString)(const char *name, const char *value);
	void (*pfnCvarSetValue)(const char *name, float value);
	int (*pfnAddCommand)(const char *name, void (*handler)(void));  // 0 = refused
	void (*pfnClientCmd)(int execute_now, const char *text);        // 0 = append to the buffer
	void (*pfnDelCommand)(const char *name);
	int (*pfnCmdArgc)(void);
	const char *(*pfnCmdArgv)(int index);
	const char *(*pfnCmd_Args)(void);

	// Console output.
	void (*Con_Printf)(const char *format, ...);
	void (*Con_DPrintf)(const char *format, ...);
	void (*Con_NPrintf)(int line, const char *format, ...);
	void (*Con_NXPrintf)(void *info, const char *format, ...);

	// Sound.
	void (*pfnPlayLocalSound)(const char *path);

	// Start-up logo movie.
	void (*pfnDrawLogo)(const char *name, float x, float y, float width, float height);
	int (*pfnGetLogoWidth)(void);
	int (*pfnGetLogoHeight)(void);
	float (*pfnGetLogoLength)(void);

	// Console font.
	void (*pfnDrawCharacter)(int x, int y, int width, int height, int ch, int rgba, HIMAGE font);
	int (*pfnDrawConsoleString)(int x, int y, const char *text);
	void (*pfnDrawSetTextColor)(int r, int g, int b, int a);
	void (*pfnDrawConsoleStringLen)(const char *text, int *length, int *height);
	void (*pfnSetConsoleDefaultColor)(int r, int g, int b);

	// Player model preview.
	cl_entity_s *(*pfnGetPlayerModel)(void);
	void (*pfnSetModel)(cl_entity_s *entity, const char *path);
	void (*pfnClearScene)(void);
	void (*pfnRenderScene)(const ref_viewpass_s *pass);
	int (*CL_CreateVisibleEntity)(int type, cl_entity_s *entity);  // non-zero on success

	// Engine services.
	void (*pfnHostError)(const char *format, ...);
	int (*pfnFileExists)(const char *path, int gamedir_only);
	void (*pfnGetGameDir)(char *buffer);  // 1024 bytes
	int (*pfnCreateMapsList)(int refresh);
	int (*pfnClientInGame)(void);
	void (*pfnClientJoin)(netadr_s address);
	uint8_t *(*COM_LoadFile)(const char *path, int *length);  // engine-owned; free with COM_FreeFile
	char *(*COM_ParseFile)(char *data, char *token);
	void (*COM_FreeFile)(void *data);

	// Keys.
	void (*pfnKeyClearStates)(void);
	void (*pfnSetKeyDest)(int dest);
	const char *(*pfnKeynumToString)(int key);  // never null
	const char *(*pfnKeyGetBinding)(int key);   // null = unbound
	void (*pfnKeySetBinding)(int key, const char *command);
	int (*pfnKeyIsDown)(int key);
	int (*pfnKeyGetOverstrikeMode)(void);
	void (*pfnKeySetOverstrikeMode)(int active);
	ui_kbutton_s *(*pfnKeyGetState)(const char *name);

	// Memory.
	void *(*pfnMemAlloc)(size_t size, const char *file, int line);
	void (*pfnMemFree)(void *mem, const char *file, int line);

	// Games and files.
	int (*pfnGetGameInfo)(void *info);  // older record; the menu uses the extended table's
	void **(*pfnGetGamesList)(int *count);
	char **(*pfnGetFilesList)(const char *pattern, int *count, int gamedir_only);
	int (*pfnGetSaveComment)(const char *path, char *comment);  // 256 bytes
	int (*pfnGetDemoComment)(const char *path, char *comment);
	int (*pfnCheckGameDll)(void);
	char *(*pfnGetClipboardData)(void);  // null = empty
	void (*pfnShellExecute)(const char *name, const char *args, int close_engine);
	void (*pfnWriteServerConfig)(const char *name);
	void (*pfnChangeInstance)(const char *folder, const char *message);
	void (*pfnPlayBackgroundTrack)(const char *intro, const char *loop);  // two nulls stop it
	void (*pfnHostEndGame)(const char *message);

	// Utilities.
	float (*pfnRandomFloat)(float low, float high);
	int (*pfnRandomLong)(int low, int high);  // inclusive
	void (*pfnSetCursor)(void *cursor);
	int (*pfnIsMapValid)(const char *name);
	void (*pfnProcessImage)(HIMAGE pic, float gamma, int top_color, int bottom_color);
	int (*pfnCompareFileTime)(const char *a, const char *b, int *result);
	const char *(*pfnGetModeString)(int mode);  // null past the last
	int (*COM_SaveFile)(const char *path, const void *data, int length);
	int (*COM_RemoveFile)(const char *path);
};

// The engine's network address operations, slot 10 of the extended table.
struct net_api_s
{
	void (*InitNetworking)(void);
	void (*Status)(void *status);
	void (*SendRequest)(int context, int request, int flags, double timeout, netadr_s *remote,
		void (*response)(void *));
	void (*CancelRequest)(int context);
	void (*CancelAllRequests)(void);
	const char *(*AdrToString)(netadr_s *address);  // the engine's own static text
	int (*CompareAdr)(netadr_s *a, netadr_s *b);    // non-zero if equal
	int (*StringToAdr)(char *text, netadr_s *out);  // non-zero on success
	const char *(*ValueForKey)(const char *info, const char *key);
	void (*RemoveKey)(char *info, const char *key);
	void (*SetValueForKey)(char *info, const char *key, const char *value, int max_length);
};

struct ui_extendedfuncs_s
{
	int (*pfnEnableTextInput)(int enable);
	int (*pfnUtfProcessChar)(int ch);
	int (*pfnUtfMoveLeft)(char *text, int pos);
	int (*pfnUtfMoveRight)(char *text, int pos, int length);
	int (*pfnGetRenderers)(unsigned int index, char *short_name, size_t short_size, char *long_name,
		size_t long_size);          // non-zero while renderer index exists
	double (*pfnDoubleTime)(void);  // seconds
	char *(*pfnParseFile)(char *data, char *buffer, int size, unsigned int flags, int *length);
	const char *(*pfnAdrToString)(netadr_s address);
	int (*pfnCompareAdr)(const void *a, const void *b);
	const char *(*pfnGetNativeObject)(const char *name);
	net_api_s *pNetAPI;  // the network address operations
	ui_gameinfo2_s *(*pfnGetGameInfo)(int record_version);
	ui_gameinfo2_s *(*pfnGetModInfo)(int record_version, int index);  // null past the last
	int (*pfnGetModInfoCount)(void);
};

QORV_EXTERN_C_END

static_assert(sizeof(ui_enginefuncs_s) == 83 * sizeof(void *), "ui_enginefuncs_s has 83 slots");
static_assert(offsetof(ui_enginefuncs_s, pfnFillRGBA) == 11 * sizeof(void *), "slot 11");
static_assert(offsetof(ui_enginefuncs_s, pfnClientCmd) == 18 * sizeof(void *), "slot 18");
static_assert(offsetof(ui_enginefuncs_s, Con_Printf) == 23 * sizeof(void *), "slot 23");
static_assert(offsetof(ui_enginefuncs_s, pfnPlayLocalSound) == 27 * sizeof(void *), "slot 27");
static_assert(offsetof(ui_enginefuncs_s, pfnGetPlayerModel) == 37 * sizeof(void *), "slot 37");
static_assert(offsetof(ui_enginefuncs_s, COM_LoadFile) == 48 * sizeof(void *), "slot 48");
static_assert(offsetof(ui_enginefuncs_s, pfnKeyGetState) == 59 * sizeof(void *), "slot 59");
static_assert(offsetof(ui_enginefuncs_s, pfnGetFilesList) == 64 * sizeof(void *), "slot 64");
static_assert(offsetof(ui_enginefuncs_s, pfnRandomLong) == 75 * sizeof(void *), "slot 75");
static_assert(offsetof(ui_enginefuncs_s, COM_RemoveFile) == 82 * sizeof(void *), "slot 82");
static_assert(sizeof(ui_extendedfuncs_s) == 14 * sizeof(void *), "ui_extendedfuncs_s has 14 slots");
static_assert(offsetof(ui_extendedfuncs_s, pfnGetRenderers) == 4 * sizeof(void *), "ext slot 4");
static_assert(offsetof(ui_extendedfuncs_s, pNetAPI) == 10 * sizeof(void *), "ext slot 10");
static_assert(offsetof(ui_extendedfuncs_s, pfnGetModInfo) == 12 * sizeof(void *), "ext slot 12");
static_assert(offsetof(net_api_s, AdrToString) == 5 * sizeof(void *), "net_api slot 5");
static_assert(offsetof(net_api_s, StringToAdr) == 7 * sizeof(void *), "net_api slot 7");
#if defined(__i386__)
static_assert(sizeof(ui_enginefuncs_s) == 332, "332 bytes on the engine's architecture");
#endif
