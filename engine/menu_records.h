// Records that the engine shares with the menu: rectangles, network addresses,
// the globals record and the game description.
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

// Tag names serve as type names in C too.
typedef struct wrect_s wrect_s;
typedef struct netadr_s netadr_s;
typedef struct ui_globalvars_s ui_globalvars_s;
typedef struct ui_gameinfo2_s ui_gameinfo2_s;
typedef struct ui_kbutton_s ui_kbutton_s;

// A screen or picture rectangle in pixels.
struct wrect_s
{
	int32_t left;
	int32_t right;
	int32_t top;
	int32_t bottom;
};

// Network address types (netadr_s.type).
enum
{
	NA_UNUSED = 0,
	NA_LOOPBACK = 1,
	NA_BROADCAST = 2,
	NA_IP = 3,
};

// The engine's network address: 20 bytes, passed by value. The IPv4 address is
// stored in network order (first octet first) and the port in network byte order
// (big-endian) at byte 18.
struct netadr_s
{
	uint32_t type;         // NA_*
	uint8_t ip[4];         // a.b.c.d as ip[0].ip[1].ip[2].ip[3]
	uint8_t reserved[10];  // zero for the address types above
	uint16_t port;         // big-endian
};

// The globals record; the engine updates it in place, the menu reads it live.
struct ui_globalvars_s
{
	float time;           // engine time in seconds
	int32_t frame_count;  // not read by the menu
	int32_t scrWidth;     // pixels
	int32_t scrHeight;    // pixels
	int32_t maxClients;   // of the running server
	int32_t developer;    // value of the console variable developer
	int32_t demo_playing;
	int32_t demo_recording;
	char demo_name[64];
};

// Description of the running or an installed game, record version 2.
struct ui_gameinfo2_s
{
	int32_t record_version;  // 2
	char gamefolder[64];     // offset 4
	char startmap[64];       // offset 68
	char trainmap[64];       // offset 132
	char demomap[64];        // offset 196
	char title[64];          // offset 260
	char iconpath[64];       // offset 324
	char version[16];        // offset 388
	uint32_t flags;          // offset 404; GFL_NO_SKILLS
	char game_url[256];      // offset 408
	char update_url[256];    // offset 664
	char type[64];           // offset 920
	char game_dll[64];       // offset 984
	uint64_t size;           // offset 1048, bytes
	int32_t gamemode;        // offset 1056; GAME_SINGLEPLAYER_ONLY, GAME_MULTIPLAYER_ONLY
};

enum
{
	GFL_NO_SKILLS = 2,  // the game has no difficulty levels
	GAME_SINGLEPLAYER_ONLY = 1,
	GAME_MULTIPLAYER_ONLY = 2,
};

// The engine's record of one input button's state (pfnKeyGetState).
struct ui_kbutton_s
{
	int32_t down[2];  // keys holding it down
	int32_t state;    // low bit: down now
};

QORV_EXTERN_C_END

static_assert(sizeof(wrect_s) == 16, "wrect_s is four ints");
static_assert(sizeof(netadr_s) == 20, "netadr_s is 20 bytes");
static_assert(offsetof(netadr_s, ip) == 4, "netadr_s.ip");
static_assert(offsetof(netadr_s, port) == 18, "netadr_s.port");
static_assert(offsetof(ui_globalvars_s, scrWidth) == 8, "ui_globalvars_s.scrWidth");
static_assert(offsetof(ui_globalvars_s, developer) == 20, "ui_globalvars_s.developer");
static_assert(offsetof(ui_gameinfo2_s, gamefolder) == 4, "ui_gameinfo2_s.gamefolder");
static_assert(offsetof(ui_gameinfo2_s, title) == 260, "ui_gameinfo2_s.title");
static_assert(offsetof(ui_gameinfo2_s, version) == 388, "ui_gameinfo2_s.version");
static_assert(offsetof(ui_gameinfo2_s, flags) == 404, "ui_gameinfo2_s.flags");
static_assert(offsetof(ui_gameinfo2_s, type) == 920, "ui_gameinfo2_s.type");
static_assert(offsetof(ui_gameinfo2_s, size) == 1048, "ui_gameinfo2_s.size");
static_assert(offsetof(ui_gameinfo2_s, gamemode) == 1056, "ui_gameinfo2_s.gamemode");
