// The match HUD's shared tables: per player (entity number 1 to 64; entry 0 is never a
// player), per scoreboard team row and per hostage (1 to 24), the engine's player records,
// and the local client's observer state. Entry 33 of g_PlayerExtraInfo doubles as the
// radar's bomb marker; the radar draws players from entries 0 to 32 only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/client_records.h"

#define MAX_PLAYERS 64
#define MAX_TEAMS 64
#define MAX_HOSTAGES 24
#define MAX_TEAM_NAME 16
#define MAX_LOCATION_NAME 32

// The entry of g_PlayerExtraInfo that holds the bomb marker.
#define BOMB_MARKER_ENTRY 33

struct extra_player_info_t
{
	int16_t frags;
	int16_t deaths;
	int16_t team_id;  // carried; nothing sets or reads it
	qboolean has_c4;
	qboolean vip;
	vec3_t origin;         // last radar position, world units
	int32_t radarflashes;  // blink toggles left; 0 = steady
	float radarflashtime;  // time of the next toggle
	float radarflashtimedelta;
	bool nextflash;       // blink phase: true = visible
	int16_t playerclass;  // for the bomb marker: non-zero = planted
	int16_t teamnumber;   // 1 "TERRORIST", 2 "CT", 3 "SPECTATOR", 0 any other
	char teamname[MAX_TEAM_NAME];
	bool dead;
	float showhealth;  // until when the status bar shows this player's health
	int32_t health;    // for the spectator and status-bar displays
	bool talking;      // a talking icon is attached
	char location[MAX_LOCATION_NAME];
	int32_t sb_health;   // the scoreboard's health; -1 = not reported
	int32_t sb_account;  // the scoreboard's money; -1 = not reported
	qboolean has_defuse_kit;
};

struct team_info_t
{
	char name[MAX_TEAM_NAME];  // compared case-insensitively
	int16_t frags;             // members' sum, or the last TeamScore while overridden
	int16_t deaths;
	int16_t ownteam;
	int16_t players;
	int32_t already_drawn;
	int32_t scores_overriden;
	int32_t sumping;
	int32_t teamnumber;
};

struct hostage_info_t
{
	vec3_t origin;
	float radarflashtimedelta;
	float radarflashtime;
	bool dead;
	bool nextflash;
	int32_t radarflashes;  // drawn only while non-zero
};

// The layouts other code of the same architecture relies on, fixed on both.
static_assert(sizeof(extra_player_info_t) == 120, "extra_player_info_t is 120 bytes");
static_assert(offsetof(extra_player_info_t, origin) == 16, "extra_player_info_t.origin");
static_assert(offsetof(extra_player_info_t, teamname) == 46, "extra_player_info_t.teamname");
static_assert(offsetof(extra_player_info_t, sb_health) == 108, "extra_player_info_t.sb_health");
static_assert(sizeof(team_info_t) == 40, "team_info_t is 40 bytes");
static_assert(offsetof(team_info_t, teamnumber) == 36, "team_info_t.teamnumber");
static_assert(sizeof(hostage_info_t) == 28, "hostage_info_t is 28 bytes");
static_assert(offsetof(hostage_info_t, radarflashes) == 24, "hostage_info_t.radarflashes");

// A player's entity number, 1 to 64: the only indices of these tables a message may name.
inline bool IsPlayerIndex(int index)
{
	return index >= 1 && index <= MAX_PLAYERS;
}

// A hostage's number, 1 to 24.
inline bool IsHostageIndex(int index)
{
	return index >= 1 && index <= MAX_HOSTAGES;
}

extern extra_player_info_t g_PlayerExtraInfo[MAX_PLAYERS + 1];
extern team_info_t g_TeamInfo[MAX_TEAMS + 1];
extern hostage_info_t g_HostageInfo[MAX_HOSTAGES + 1];
extern hud_player_info_t g_PlayerInfoList[MAX_PLAYERS + 1];

// Observer mode of the local client (0 not observing, 4 first person) and its two targets.
extern int g_iUser1;
extern int g_iUser2;
extern int g_iUser3;
// The local player's team number (0 until the team messages say otherwise).
extern int g_iTeamNumber;
