// Per-player tables of the match HUD, indexed by player entity number (1 to 64;
// entry 0 stays empty), and the local client's observer state.
#pragma once

#include <cstdint>

#include "engine/client_records.h"

#define MAX_PLAYERS 64

struct extra_player_info_t
{
	int16_t frags;
	int16_t deaths;
	int16_t teamnumber;  // 1 and 2 the playing teams, 3 spectators, 0 unassigned
	bool dead;
	qboolean has_c4;
	qboolean vip;
	qboolean has_defuse_kit;
	int32_t sb_health;   // the scoreboard's health
	int32_t sb_account;  // the scoreboard's money
	int32_t health;      // last health the status bar reported
	float showhealth;    // time until which the status bar shows it
	int radarflashes;
	float radarflashtime;
};

// A player's entity number, 1 to 64: the only indices of these tables a message may name.
inline bool IsPlayerIndex(int index)
{
	return index >= 1 && index <= MAX_PLAYERS;
}

extern extra_player_info_t g_PlayerExtraInfo[MAX_PLAYERS + 1];
extern hud_player_info_t g_PlayerInfoList[MAX_PLAYERS + 1];

// Observer mode of the local client (0 not observing) and its two targets.
extern int g_iUser1;
extern int g_iUser2;
extern int g_iUser3;
// The local player's team number (0 until the team messages say otherwise).
extern int g_iTeamNumber;
