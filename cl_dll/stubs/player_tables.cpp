// Stand-in for the match HUD's player and team tables until they are built.
#include "cl_dll/player_info.h"

extra_player_info_t g_PlayerExtraInfo[MAX_PLAYERS + 1];
hud_player_info_t g_PlayerInfoList[MAX_PLAYERS + 1];
int g_iUser1 = 0;
int g_iUser2 = 0;
int g_iUser3 = 0;
int g_iTeamNumber = 0;
