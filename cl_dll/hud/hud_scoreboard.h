// The score table: a translucent box with a header, the team rows in team play each
// followed by its players, then the spectators and the players without a team. It owns
// ScoreInfo, TeamInfo and TeamScore, which fill the shared tables of player_info.h.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

class CHudScoreboard : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void InitHUDData() override;

	bool ShouldDrawScoreboard() const;
	int DrawScoreboard(float flTime);
	int DrawTeams(float list_slot);
	int DrawPlayers(float list_slot, int nameoffset = 0, const char *team = nullptr);

	// Entry 0 of g_PlayerInfoList cleared, entries 1 to 63 asked of the engine.
	void GetAllPlayersInfo();
	// A kill: remembered when "me" died or the world killed.
	void DeathMsg(int killer, int victim);

	int MsgFunc_ScoreInfo(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_TeamInfo(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_TeamScore(const char *pszName, int iSize, void *pbuf);

	void UserCmd_ShowScores();
	void UserCmd_HideScores();
	void UserCmd_ShowScoreboard2();
	void UserCmd_HideScoreboard2();

	int m_iPlayerNum = 0;  // "me": the local player, or the one watched in first person
	int m_iNumTeams = 0;
	bool m_bForceDraw = false;
	bool m_bShowscoresHeld = false;
	int m_iLastKilledBy = 0;
	int m_fLastKillTime = 0;
	unsigned char m_colors[4] = {};
	bool m_bDrawStroke = false;
	float m_flForceRect[4] = {};  // x start, x end, y start, y end as fractions of the safe area

	cvar_t *cl_showpacketloss = nullptr;
	cvar_t *cl_showplayerversion = nullptr;
	cvar_t *cl_show_scoreboard_on_death = nullptr;

private:
	void ComputeBox();
};
