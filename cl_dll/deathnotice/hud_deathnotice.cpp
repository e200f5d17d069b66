/*
 * Keeps a short kill feed in the upper right corner. MsgFunc_DeathMsg parses each DeathMsg
 * message, informs the scoreboard and spectator code, and fills the first free line, dropping the
 * oldest when all are in use. It may also play a kill sound and prints a console line. Draw walks
 * the lines each frame, removing expired ones and laying out each row right-aligned. Used lines
 * are kept at the front, with an iId of 0 marking a free one, which the free-line search,
 * RemoveLine's shifting and Draw's early stop all rely on.
 */
#include "cl_dll/deathnotice/hud_deathnotice.h"

#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "public/float_to_int.h"

cvar_t *cl_killsound = nullptr;
cvar_t *cl_killsound_path = nullptr;

namespace {

int __MsgFunc_DeathMsg(const char *pszName, int iSize, void *pbuf) { return gHUD.m_DeathNotice.MsgFunc_DeathMsg(pszName, iSize, pbuf); }

// The engine's name of a player, null when the slot has none.
const char *PlayerName(int index)
{
	// An empty name also returns null, so callers need only one test before copying.
	const char *name = g_PlayerInfoList[index].name;
	return name != nullptr && name[0] != '\0' ? name : nullptr;
}

bool HudTextMode()
{
	return gHUD.hud_textmode != nullptr && gHUD.hud_textmode->value != 0.0f;
}

int Width(int sprite)
{
	const wrect_t &rc = gHUD.GetSpriteRect(sprite);
	return rc.right - rc.left;
}

// The console line of a death, piece by piece; names are text, never a format.
void PrintDeath(const DeathNoticeItem &item, const char *weapon, int headshot)
{
	// Killer A, victim B, weapon "mp5" with a headshot prints "*** A killed B with a headshot from
	// mp5 ***". A suicide by "world" prints "B died". Each piece goes out as plain text.
	const bool world = strcmp(weapon, "world") == 0;
	if (item.bNonPlayerKill)
	{
		gEngfuncs.pfnConsolePrint(item.szKiller);
		gEngfuncs.pfnConsolePrint(" killed a ");
		gEngfuncs.pfnConsolePrint(item.szVictim);
		gEngfuncs.pfnConsolePrint("\n");
		return;
	}

	if (item.bSuicide)
	{
		gEngfuncs.pfnConsolePrint(item.szVictim);
		gEngfuncs.pfnConsolePrint(world ? " died" : " killed self");
	}
	else if (item.bTeamKill)
	{
		gEngfuncs.pfnConsolePrint(item.szKiller);
		gEngfuncs.pfnConsolePrint(" killed his teammate ");
		gEngfuncs.pfnConsolePrint(item.szVictim);
	}
	else
	{
		if (headshot)
			gEngfuncs.pfnConsolePrint("*** ");
		gEngfuncs.pfnConsolePrint(item.szKiller);
		gEngfuncs.pfnConsolePrint(" killed ");
		gEngfuncs.pfnConsolePrint(item.szVictim);
	}

	if (world || item.bTeamKill)
	{
		if (headshot)
			gEngfuncs.pfnConsolePrint(" ***");
	}
	else if (headshot)
	{
		gEngfuncs.pfnConsolePrint(" with a headshot from ");
		gEngfuncs.pfnConsolePrint(weapon);
		gEngfuncs.pfnConsolePrint(" ***");
	}
	else
	{
		gEngfuncs.pfnConsolePrint(" with ");
		gEngfuncs.pfnConsolePrint(weapon);
	}
	gEngfuncs.pfnConsolePrint("\n");
}

}  // namespace

int CHudDeathNotice::Init()
{
	// Registers the element with the HUD and hooks DeathMsg; the display time defaults to 6
	// seconds and the kill sound is off by default.
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("DeathMsg", __MsgFunc_DeathMsg);
	hud_deathnotice_time = gEngfuncs.pfnRegisterVariable("hud_deathnotice_time", "6", FCVAR_ARCHIVE);
	cl_killsound = gEngfuncs.pfnRegisterVariable("cl_killsound", "0", FCVAR_ARCHIVE);
	cl_killsound_path = gEngfuncs.pfnRegisterVariable("cl_killsound_path", "buttons/bell1.wav", FCVAR_ARCHIVE);
	m_iFlags = 0;
	return 1;
}

void CHudDeathNotice::InitHUDData()
{
	// Clears the spare fifth entry as well, so every line reads as free.
	memset(rgDeathNoticeList, 0, sizeof(rgDeathNoticeList));
}

int CHudDeathNotice::VidInit()
{
	m_HUD_d_skull = gHUD.GetSpriteIndex("d_skull");
	m_HUD_d_headshot = gHUD.GetSpriteIndex("d_headshot");
	return 1;
}

void CHudDeathNotice::RemoveLine(int line)
{
	memmove(&rgDeathNoticeList[line], &rgDeathNoticeList[line + 1], sizeof(DeathNoticeItem) * (MAX_DEATHNOTICES - line));
	memset(&rgDeathNoticeList[MAX_DEATHNOTICES], 0, sizeof(DeathNoticeItem));
}

int CHudDeathNotice::MsgFunc_DeathMsg(const char *pszName, int iSize, void *pbuf)
{
	m_iFlags |= HUD_ACTIVE;

	BufferReader reader(pszName, pbuf, iSize);
	// The message is three bytes (killer, victim and headshot flag), then the weapon name.
	const int killer = reader.ReadByte();
	const int victim = reader.ReadByte();
	const int headshot = reader.ReadByte();
	// The reader's own buffer: no other string is read after it.
	const char *weapon = reader.ReadString();

	char iconName[MAX_DEATHNOTICE_ICON_NAME];
	// The icon name is "d_" plus the weapon, cut to fit 32 bytes. For example, weapon "teammate"
	// gives "d_teammate", which marks a team kill below.
	Q_snprintf(iconName, sizeof(iconName), "d_%s", weapon);

	gHUD.m_Scoreboard.DeathMsg(killer, victim);
	gHUD.m_Spectator.DeathMessage(victim);

	int line = 0;
	while (line < MAX_DEATHNOTICES && rgDeathNoticeList[line].iId != 0)
		++line;
	if (line == MAX_DEATHNOTICES)
	{
		memmove(&rgDeathNoticeList[0], &rgDeathNoticeList[1], sizeof(DeathNoticeItem) * (MAX_DEATHNOTICES - 1));
		line = MAX_DEATHNOTICES - 1;
	}
	DeathNoticeItem &item = rgDeathNoticeList[line];
	// The line is cleared, so names, colours and flags of an earlier entry never carry over.
	item = DeathNoticeItem{};
	// Player info is refreshed before the names are read from it.
	gHUD.m_Scoreboard.GetAllPlayersInfo();

	bool localKiller = false;
	if (IsPlayerIndex(killer) && PlayerName(killer) != nullptr)
	{
		Q_strncpy(item.szKiller, PlayerName(killer), sizeof(item.szKiller));
		item.KillerColor = GetClientColor(killer);
		localKiller = g_PlayerInfoList[killer].thisplayer != 0;
	}

	// Victim 255 means the victim is not a player; the weapon string is shown as its name.
	if (victim == 255)
	{
		item.bNonPlayerKill = true;
		Q_strncpy(item.szVictim, weapon, sizeof(item.szVictim));
	}
	else
	{
		if (IsPlayerIndex(victim) && PlayerName(victim) != nullptr)
		{
			Q_strncpy(item.szVictim, PlayerName(victim), sizeof(item.szVictim));
			item.VictimColor = GetClientColor(victim);
		}
		// Killer 0 also counts as a suicide.
		item.bSuicide = killer == victim || killer == 0;
	}
	item.bTeamKill = strcmp(iconName, "d_teammate") == 0;

	item.iHeadShotId = headshot;
	item.iId = gHUD.GetSpriteIndex(iconName);
	// Expiry is now plus hud_deathnotice_time, or 6 seconds without the cvar; Draw later caps it.
	item.flDisplayTime = (hud_deathnotice_time ? hud_deathnotice_time->value : 6.0f) + gHUD.m_flTime;

	// The sound plays for a kill of a player that is not a suicide, when the killer is the local
	// player or equals g_iUser2; cl_killsound's value is passed as the volume.
	if ((localKiller || killer == g_iUser2) && !item.bSuicide && !item.bNonPlayerKill && cl_killsound &&
		cl_killsound->value > 0.0f)
		gEngfuncs.pfnPlaySoundByName(cl_killsound_path ? cl_killsound_path->string : "", cl_killsound->value);

	PrintDeath(item, weapon, headshot);
	return 1;
}

int CHudDeathNotice::NameWidth(const char *name)
{
	// Text mode measures with the HUD font at scale 1; otherwise the console font is used and its
	// height discarded.
	if (HudTextMode())
		return DrawUtils::HudStringLen(name, 1.0f);
	int width = 0, height = 0;
	gEngfuncs.pfnDrawConsoleStringLen(name, &width, &height);
	return width;
}

int CHudDeathNotice::DrawName(int x, int y, const char *name, const float *color)
{
	if (HudTextMode())
	{
		// With no colour given, the one last set through DrawUtils::SetConsoleTextColor is used
		// and kept. A given colour is used once, and DrawUtils::color is then put back to white.
		const float *c = color != nullptr ? color : DrawUtils::color;
		x = DrawUtils::DrawHudString(x, y, 9999, name, static_cast<int>(c[0] * 255.0f), static_cast<int>(c[1] * 255.0f),
			static_cast<int>(c[2] * 255.0f), 0.0f);
		if (color != nullptr)
			DrawUtils::color[0] = DrawUtils::color[1] = DrawUtils::color[2] = 1.0f;
		return x;
	}
	if (color != nullptr)
		gEngfuncs.pfnDrawSetTextColor(color[0], color[1], color[2]);
	return gEngfuncs.pfnDrawConsoleString(x, y, const_cast<char *>(name));
}

int CHudDeathNotice::Draw(float flTime)
{
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	// i advances only after a drawn line, because a removed line lets the next one shift into slot
	// i.
	for (int i = 0; i < MAX_DEATHNOTICES;)
	{
		DeathNoticeItem &item = rgDeathNoticeList[i];
		if (item.iId == 0)
		{
			// An empty first slot means there are no notices, so the element stays inactive until
			// the next DeathMsg.
			if (i == 0)
				m_iFlags &= ~HUD_ACTIVE;
			break;
		}
		if (item.flDisplayTime < flTime)
		{
			RemoveLine(i);
			continue;
		}
		// A line never stays more than 6 seconds beyond the frame that first draws it, whatever
		// hud_deathnotice_time says.
		if (item.flDisplayTime > flTime + 6.0f)
			item.flDisplayTime = flTime + 6.0f;

		// Rows are 20 pixels apart. With g_iUser1 at 0, the first row sits at 32 pixels scaled
		// from 480 lines, plus 2, giving 34 at 480 lines and 50 at 720. Otherwise it sits at a
		// fifth of the height plus 2.
		const int y = g_iUser1 == 0 ? Q_TruncateToInt(H / 480.0f * 32.0f + 0.5f) + 2 + 20 * i : H / 5 + 2 + 20 * i;
		// A weapon icon that was not found (-1) is drawn as the skull.
		const int id = item.iId == -1 ? m_HUD_d_skull : item.iId;
		// Victim name, weapon icon and any headshot icon end at the right screen edge; the killer
		// name is placed so that it ends 5 pixels left of the icon.
		int x = W - NameWidth(item.szVictim) - Width(id);
		if (item.iHeadShotId)
			x -= Width(m_HUD_d_headshot);

		// Suicides have no killer name.
		if (!item.bSuicide)
			x = DrawName(x - NameWidth(item.szKiller) - 5, y, item.szKiller, item.KillerColor) + 5;

		// Team kills tint the icons (10,240,10), others (255,80,0).
		const int r = item.bTeamKill ? 10 : 255;
		const int g = item.bTeamKill ? 240 : 80;
		const int b = item.bTeamKill ? 10 : 0;
		gEngfuncs.pfnSPR_Set(gHUD.GetSprite(id), r, g, b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &gHUD.GetSpriteRect(id));
		x += Width(id);
		if (item.iHeadShotId)
		{
			gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_d_headshot), r, g, b);
			gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &gHUD.GetSpriteRect(m_HUD_d_headshot));
			x += Width(m_HUD_d_headshot);
		}

		// A non-player victim gets no name, only the icon.
		if (!item.bNonPlayerKill)
			DrawName(x, y, item.szVictim, item.VictimColor);
		++i;
	}
	return 1;
}
