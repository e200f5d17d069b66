/*
 * Answers the voice code's questions for the game. Label colours come from the team number, the
 * acknowledgement icon's height from the HUD font, speaker labels are held back while the
 * scoreboard is forced or held, and a player's location comes from the extra player info.
 */
#include "cl_dll/voice_helper.h"

#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"

CBMarkVoiceStatusHelper g_VoiceStatusHelper;

namespace {

const int iTeamColors[][3] = {
	{204, 204, 204},
	{255, 64, 64},
	{153, 204, 255},
};
const int iNumberOfTeamColors = 3;

}  // namespace

void CBMarkVoiceStatusHelper::GetPlayerTextColor(int entindex, int color[3])
{
	color[0] = color[1] = color[2] = 255;
	// An index outside 0 .. 63 stays white.
	if (entindex < 0 || entindex > 63)
		return;
	int team = g_PlayerExtraInfo[entindex].teamnumber;
	if (team < 0)
		team = 0;
	// Negative teams count as 0. Larger numbers cycle through the three colours, so team 4 gets
	// the second.
	const int *teamColor = iTeamColors[team % iNumberOfTeamColors];
	color[0] = teamColor[0];
	color[1] = teamColor[1];
	color[2] = teamColor[2];
}

int CBMarkVoiceStatusHelper::GetAckIconHeight() { return 3 * gHUD.m_iFontHeight + 6; }

bool CBMarkVoiceStatusHelper::CanShowSpeakerLabels()
{
	return !gHUD.m_Scoreboard.m_bForceDraw && !gHUD.m_Scoreboard.m_bShowscoresHeld;
}

const char *CBMarkVoiceStatusHelper::GetPlayerLocation(int entindex)
{
	// Outside 1 .. MAX_PLAYERS the location is an empty string.
	if (entindex < 1 || entindex > MAX_PLAYERS)
		return "";
	return g_PlayerExtraInfo[entindex].location;
}
