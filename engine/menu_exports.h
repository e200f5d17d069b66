// The menu's tables for the engine, filled by its two exports GetMenuAPI and
// GetExtAPI(1, ...), and the types of those exports as the engine looks them up.
#pragma once

#include "engine/basetypes.h"
#include "engine/menu_api.h"

QORV_EXTERN_C_BEGIN

// Tag names serve as type names in C too.
typedef struct MenuFunctions MenuFunctions;
typedef struct MenuExtendedFunctions MenuExtendedFunctions;

// Filled by GetMenuAPI.
struct MenuFunctions
{
	int (*vid_init)(void);  // resizes the cell grid to the screen; returns 1
	void (*init)(void);     // logger and a fresh menu state
	void (*shutdown)(void);
	void (*redraw)(float time);  // time not read
	void (*key_event)(int key, int down);
	void (*mouse_move)(int x, int y);                                // pixels
	void (*set_active_menu)(int active);                             // releases held keys first
	void (*add_server_to_list)(netadr_s address, const char *info);  // info never null
	void (*get_cursor_pos)(int *x, int *y);                          // writes 0 through each non-null pointer
	void (*set_cursor_pos)(int x, int y);                            // nothing
	void (*show_cursor)(int show);                                   // nothing
	void (*char_event)(int ch);                                      // nothing: characters arrive as keys
	int (*mouse_in_rect)(void);                                      // 0
	int (*is_visible)(void);
	int (*credits_active)(void);  // 0
	void (*final_credits)(void);  // nothing
};

// Filled by GetExtAPI(1, ...).
struct MenuExtendedFunctions
{
	// No text may be null; the colour is 4 bytes r, g, b, a.
	void (*add_touch_button_to_list)(const char *name, const char *texture, const char *command,
		const unsigned char *colour, int flags);
	void (*reset_ping)(void);
	void (*show_connection_warning)(void);
	void (*show_update_dialog)(int prefer_store);
	void (*show_message_box)(const char *text);

	// Connection progress: texts may not be null; otherwise nothing happens.
	void (*connection_progress_disconnect)(void);
	void (*connection_progress_download)(const char *file_name, const char *server_name, int current, int total,
		const char *comment);
	void (*connection_process_download_end)(void);
	void (*connection_progress_precache)(void);
	void (*connection_progress_connect)(const char *server);
	void (*connection_progress_change_level)(void);
	void (*connection_progress_parse_server_info)(const char *server);
};

typedef int (*GetMenuAPI_t)(MenuFunctions *, const ui_enginefuncs_s *, ui_globalvars_s *);
typedef int (*GetExtAPI_t)(int, MenuExtendedFunctions *, const ui_extendedfuncs_s *);

QORV_EXTERN_C_END

static_assert(sizeof(MenuFunctions) == 16 * sizeof(void *), "MenuFunctions has 16 slots");
static_assert(offsetof(MenuFunctions, set_active_menu) == 6 * sizeof(void *), "slot 6");
static_assert(offsetof(MenuFunctions, is_visible) == 13 * sizeof(void *), "slot 13");
static_assert(sizeof(MenuExtendedFunctions) == 12 * sizeof(void *), "MenuExtendedFunctions has 12 slots");
static_assert(offsetof(MenuExtendedFunctions, show_message_box) == 4 * sizeof(void *), "ext slot 4");
static_assert(offsetof(MenuExtendedFunctions, connection_progress_parse_server_info) == 11 * sizeof(void *),
	"ext slot 11");
#if defined(__i386__)
static_assert(sizeof(MenuFunctions) == 64 && sizeof(MenuExtendedFunctions) == 48, "4-byte slots on the engine's architecture");
#endif
