/*
 * Joins the HUD list, counts each draw request and refreshes the player records from the engine.
 */
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"

int CHudScoreboard::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

int CHudScoreboard::Draw(float flTime)
{
	++m_iDrawCount;
	return 1;
}

void CHudScoreboard::GetAllPlayersInfo()
{
	// Entry 0 is not asked of the engine but cleared, and entries 1 up to MAX_PLAYERS - 1 are
	// filled by the engine.
	memset(&g_PlayerInfoList[0], 0, sizeof(g_PlayerInfoList[0]));
	for (int i = 1; i < MAX_PLAYERS; ++i)
		gEngfuncs.pfnGetPlayerInfo(i, &g_PlayerInfoList[i]);
}
