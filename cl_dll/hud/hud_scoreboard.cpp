// The scoreboard's messages, commands and table upkeep; the drawing is in scoreboard_draw.cpp.
#include "cl_dll/hud/hud_scoreboard.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "public/crtlib.h"

namespace {

// Engine-facing wrappers that forward each hooked message or console command to the one scoreboard
// in gHUD.
int __MsgFunc_ScoreInfo(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Scoreboard.MsgFunc_ScoreInfo(pszName, iSize, pbuf); }
int __MsgFunc_TeamInfo(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Scoreboard.MsgFunc_TeamInfo(pszName, iSize, pbuf); }
int __MsgFunc_TeamScore(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Scoreboard.MsgFunc_TeamScore(pszName, iSize, pbuf); }
void __CmdFunc_ShowScores() { gHUD.m_Scoreboard.UserCmd_ShowScores(); }
void __CmdFunc_HideScores() { gHUD.m_Scoreboard.UserCmd_HideScores(); }
void __CmdFunc_ShowScoreboard2() { gHUD.m_Scoreboard.UserCmd_ShowScoreboard2(); }
void __CmdFunc_HideScoreboard2() { gHUD.m_Scoreboard.UserCmd_HideScoreboard2(); }

// The team number of a team name as the server spells it; "UNASSIGNED" players count as
// spectators by name but belong to no team.
int TeamNumberOf(char (&name)[MAX_TEAM_NAME])
{
	if (strcmp(name, "TERRORIST") == 0)
		return 1;
	if (strcmp(name, "CT") == 0)
		return 2;
	if (strcmp(name, "SPECTATOR") == 0)
		return 3;
	// The name is rewritten in place, so the TeamInfo grouping puts these players in the SPECTATOR
	// row while their team number stays 0.
	if (strcmp(name, "UNASSIGNED") == 0)
		Q_strncpy(name, "SPECTATOR", sizeof(name));
	return 0;
}

float CvarValue(const cvar_t *var)
{
	// Lets callers read a variable the engine may not have handed out yet; null reads as 0.
	return var != nullptr ? var->value : 0.0f;
}

}  // namespace

int CHudScoreboard::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnAddCommand("+showscores", __CmdFunc_ShowScores);
	gEngfuncs.pfnAddCommand("-showscores", __CmdFunc_HideScores);
	gEngfuncs.pfnAddCommand("showscoreboard2", __CmdFunc_ShowScoreboard2);
	gEngfuncs.pfnAddCommand("hidescoreboard2", __CmdFunc_HideScoreboard2);
	gEngfuncs.pfnHookUserMsg("ScoreInfo", __MsgFunc_ScoreInfo);
	gEngfuncs.pfnHookUserMsg("TeamInfo", __MsgFunc_TeamInfo);
	gEngfuncs.pfnHookUserMsg("TeamScore", __MsgFunc_TeamScore);
	// Clears the shared player and team tables and locates "me" at start-up.
	InitHUDData();
	cl_showpacketloss = gEngfuncs.pfnRegisterVariable("cl_showpacketloss", "0", FCVAR_ARCHIVE);
	cl_showplayerversion = gEngfuncs.pfnRegisterVariable("cl_showplayerversion", "0", 0);
	cl_show_scoreboard_on_death = gEngfuncs.pfnRegisterVariable("cl_show_scoreboard_on_death", "0", FCVAR_ARCHIVE);
	return 1;
}

void CHudScoreboard::InitHUDData()
{
	memset(g_PlayerExtraInfo, 0, sizeof(g_PlayerExtraInfo));
	memset(g_TeamInfo, 0, sizeof(g_TeamInfo));
	m_iLastKilledBy = 0;
	m_fLastKillTime = 0;
	m_iPlayerNum = 0;
	m_iNumTeams = 0;

	// In first-person watching (or the in-eye inset) "me" is the watched player.
	const cvar_t *pip = gHUD.m_Spectator.m_pip;
	const bool watching = g_iUser1 == 4 || (g_iUser1 != 0 && CvarValue(pip) == 3.0f);
	event_api_t *ev = gEngfuncs.pEventAPI;
	// The loop stops at the first match; EV_IsLocal counts players from 0, hence i - 1.
	for (int i = 1; i <= MAX_PLAYERS && m_iPlayerNum == 0; ++i)
	{
		if (watching ? i == g_iUser2 : (ev != nullptr && ev->EV_IsLocal != nullptr && ev->EV_IsLocal(i - 1)))
			m_iPlayerNum = i;
	}

	for (int i = 1; i <= MAX_PLAYERS; ++i)
	{
		// Health and money start at -1 in every slot rather than the 0 left by the memset.
		g_PlayerExtraInfo[i].sb_health = -1;
		g_PlayerExtraInfo[i].sb_account = -1;
	}
	m_iFlags |= HUD_ACTIVE | HUD_INTERMISSION;
}

bool CHudScoreboard::ShouldDrawScoreboard() const
{
	// Drawn while forced by showscoreboard2, while +showscores is held, during intermission, or,
	// when cl_show_scoreboard_on_death is set, while the local health is zero or below.
	return m_bForceDraw || m_bShowscoresHeld || gHUD.m_iIntermission ||
		(cl_show_scoreboard_on_death != nullptr && cl_show_scoreboard_on_death->value != 0.0f &&
			gHUD.m_Health.m_iHealth <= 0);
}

void CHudScoreboard::GetAllPlayersInfo()
{
	memset(&g_PlayerInfoList[0], 0, sizeof(g_PlayerInfoList[0]));
	for (int i = 1; i < MAX_PLAYERS; ++i)
		gEngfuncs.pfnGetPlayerInfo(i, &g_PlayerInfoList[i]);
}

void CHudScoreboard::DeathMsg(int killer, int victim)
{
	if (victim != m_iPlayerNum && killer != 0)
		return;
	// With me = 3: killer 5 on victim 3 stores 5; the world (killer 0) on victim 7 or on victim 3
	// stores 3. A player's kill of someone else returns above.
	m_iLastKilledBy = victim == m_iPlayerNum && killer != 0 ? killer : m_iPlayerNum;
	// The time is kept in whole seconds: at 42.7 it stores 52.
	m_fLastKillTime = static_cast<int>(gHUD.m_flTime) + 10;
}

int CHudScoreboard::MsgFunc_ScoreInfo(const char *pszName, int iSize, void *pbuf)
{
	m_iFlags |= HUD_ACTIVE;
	BufferReader reader(pszName, pbuf, iSize);
	const int client = reader.ReadByte();
	const int frags = reader.ReadShort();
	const int deaths = reader.ReadShort();
	const int playerclass = reader.ReadShort();
	// All fields are read before the check; an out-of-range index is dropped, and the values are
	// cut to 16 bits.
	if (IsPlayerIndex(client))
	{
		g_PlayerExtraInfo[client].frags = static_cast<int16_t>(frags);
		g_PlayerExtraInfo[client].deaths = static_cast<int16_t>(deaths);
		g_PlayerExtraInfo[client].playerclass = static_cast<int16_t>(playerclass);
	}
	return 1;
}

int CHudScoreboard::MsgFunc_TeamInfo(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// An empty message skips the player update and only rebuilds the team table.
	if (iSize > 0)
	{
		const int client = reader.ReadByte();
		if (IsPlayerIndex(client))
		{
			extra_player_info_t &info = g_PlayerExtraInfo[client];
			Q_strncpy(info.teamname, reader.ReadString(), sizeof(info.teamname));
			info.teamnumber = static_cast<int16_t>(TeamNumberOf(info.teamname));
		}
	}

	// Player counts of the old rows are zeroed, then the table is rebuilt from scratch in the
	// order players are first seen.
	for (int t = 1; t <= m_iNumTeams; ++t)
		g_TeamInfo[t].players = 0;
	GetAllPlayersInfo();
	m_iNumTeams = 0;

	for (int i = 1; i < MAX_PLAYERS; ++i)
	{
		const extra_player_info_t &player = g_PlayerExtraInfo[i];
		if (player.teamname[0] == '\0')
			continue;
		// Players 1 CT, 2 TERRORIST, 3 CT give row 1 CT with 2 players and row 2 TERRORIST with 1;
		// names match without regard to case.
		int team = 1;
		for (; team <= m_iNumTeams; ++team)
		{
			if (g_TeamInfo[team].name[0] == '\0' || strcasecmp(g_TeamInfo[team].name, player.teamname) == 0)
				break;
		}
		if (team <= m_iNumTeams)
		{
			++g_TeamInfo[team].players;
			continue;
		}
		// One more row; a slot left by an emptied team keeps its other fields.
		team = m_iNumTeams + 1;
		m_iNumTeams = team;
		memcpy(g_TeamInfo[team].name, player.teamname, MAX_TEAM_NAME);
		g_TeamInfo[team].teamnumber = player.teamnumber;
		g_TeamInfo[team].players = 1;
	}

	for (int t = 1; t <= m_iNumTeams; ++t)
	{
		if (g_TeamInfo[t].players <= 0)
			memset(&g_TeamInfo[t], 0, sizeof(g_TeamInfo[t]));
	}
	return 1;
}

int CHudScoreboard::MsgFunc_TeamScore(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const char *name = reader.ReadString();
	for (int t = 1; t <= m_iNumTeams; ++t)
	{
		// An unknown team name is ignored and its score is never read; a match sets
		// scores_overriden on the row before its frags are stored.
		if (strcasecmp(g_TeamInfo[t].name, name) != 0)
			continue;
		g_TeamInfo[t].scores_overriden = 1;
		g_TeamInfo[t].frags = static_cast<int16_t>(reader.ReadShort());
		return 1;
	}
	return 1;
}

void CHudScoreboard::UserCmd_ShowScores()
{
	m_bShowscoresHeld = true;
	// Pressing the key cancels any forced board, so the matching -showscores hides it fully.
	m_bForceDraw = false;
}

void CHudScoreboard::UserCmd_HideScores()
{
	m_bShowscoresHeld = false;
	m_bForceDraw = false;
}

void CHudScoreboard::UserCmd_ShowScoreboard2()
{
	if (gEngfuncs.Cmd_Argc() != 9)
		gEngfuncs.Con_Printf("showscoreboard2 <xstart> <xend> <ystart> <yend> <r> <g> <b> <a>");
	// Arguments 1 to 4 become the rectangle and 5 to 8 the colour; each colour value is cut to a
	// byte, so 300 becomes 44.
	for (int i = 0; i < 4; ++i)
		m_flForceRect[i] = static_cast<float>(atof(gEngfuncs.Cmd_Argv(i + 1)));
	for (int i = 0; i < 4; ++i)
		m_colors[i] = static_cast<unsigned char>(strtol(gEngfuncs.Cmd_Argv(i + 5), nullptr, 10));
	m_bDrawStroke = false;
	m_bForceDraw = true;
}

void CHudScoreboard::UserCmd_HideScoreboard2()
{
	m_bForceDraw = false;
	m_bShowscoresHeld = false;
}
