// The kill feed in the upper right corner: killer, weapon icon, headshot icon and victim,
// names in team colours, at most four lines; each death also goes to the console, to the
// scoreboard and to the spectator controller, and a kill by the local (or watched)
// player can play a sound.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

#define MAX_DEATHNOTICES 4
#define MAX_PLAYER_NAME_LENGTH 64
#define MAX_DEATHNOTICE_ICON_NAME 32

struct DeathNoticeItem
{
	char szKiller[MAX_PLAYER_NAME_LENGTH];
	char szVictim[MAX_PLAYER_NAME_LENGTH];
	int iId;  // HUD sprite index of the weapon icon, -1 not found; 0 = free line
	bool bSuicide;
	bool bTeamKill;
	bool bNonPlayerKill;
	float flDisplayTime;
	float *KillerColor;
	float *VictimColor;
	int iHeadShotId;
};

class CHudDeathNotice : public CHudBase
{
public:
	~CHudDeathNotice() override {}
	int Init() override;
	void InitHUDData() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_DeathMsg(const char *pszName, int iSize, void *pbuf);

	// Lines 0 to 3; the fifth stays empty so that removing a line can shift the rest up.
	DeathNoticeItem rgDeathNoticeList[MAX_DEATHNOTICES + 1] = {};
	int m_HUD_d_skull = -1;
	int m_HUD_d_headshot = -1;
	cvar_t *hud_deathnotice_time = nullptr;

private:
	void RemoveLine(int line);
	// Draws a name in its colour (none: the current one); returns the x after it.
	int DrawName(int x, int y, const char *name, const float *color);
	int NameWidth(const char *name);
};

extern cvar_t *cl_killsound;
extern cvar_t *cl_killsound_path;
