// The match HUD's shared tables and the observer globals; their writers and readers are
// the elements that own the messages.
#include "cl_dll/player_info.h"

extra_player_info_t g_PlayerExtraInfo[MAX_PLAYERS + 1];
team_info_t g_TeamInfo[MAX_TEAMS + 1];
hostage_info_t g_HostageInfo[MAX_HOSTAGES + 1];
hud_player_info_t g_PlayerInfoList[MAX_PLAYERS + 1];
int g_iUser1 = 0;
int g_iUser2 = 0;
int g_iUser3 = 0;
int g_iTeamNumber = 0;
