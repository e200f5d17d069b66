// Drawing the score table: the box inside the screen's safe area, the header and the
// rows of teams and players on 15-pixel slots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_panel.h"
#include "cl_dll/hud/hud_scoreboard.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/player_info.h"
#include "public/crtlib.h"
#include "public/float_to_int.h"

namespace {

// Indexes into g_Columns. The header loop in DrawScoreboard starts at COL_HP, so every column from
// COL_HP to COL_PING needs a localized name, and COL_NAME and COL_ATTRIB, which come before it,
// need none.
enum
{
	COL_NAME,
	COL_ATTRIB,
	COL_HP,
	COL_MONEY,
	COL_KILLS,
	COL_DEATHS,
	COL_PING,
	TOTAL_COLUMNS
};

// For COL_NAME start is the left edge; for the right-aligned columns start is the right
// edge and end the leftmost pixel the text may reach.
struct Column
{
	int start;
	int end;
	// This is the localized header text. It stays nullptr for the name and attribute columns,
	// which the header loop never reads.
	const char *name;
};

// These are the pixel edges of the score box. VidInit sets them and ComputeBox sets them again
// before each draw. LayOutColumns, SlotY and the row loops all read them, so they must be current
// before the columns are laid out.
int xstart, xend, ystart, yend;
// LayOutColumns rebuilds this table on every DrawScoreboard call from the current xstart and xend,
// so it never outlives a change of the box.
Column g_Columns[TOTAL_COLUMNS];

// This colour is used for the header texts and the line under them.
constexpr int kOrange[3] = {255, 140, 0};

struct Rgb
{
	int r, g, b;
};

Rgb FromVector(const float *v)
{
	return {static_cast<int>(v[0] * 255.0f), static_cast<int>(v[1] * 255.0f), static_cast<int>(v[2] * 255.0f)};
}

// Each slot is 15 pixels from ystart, so fractional slots give offsets within a row; for example,
// with ystart 100, slot 2.8 lands at 142.
int SlotY(float slot)
{
	return static_cast<int>(ystart + 15.0f * slot);
}

// Cell text is right-aligned: start is the right edge and end the left limit, as laid out by
// RightColumn.
void Cell(int column, int y, const char *text, Rgb c)
{
	DrawUtils::DrawHudStringReverse(g_Columns[column].start, y, g_Columns[column].end, text, c.r, c.g, c.b, 0.0f);
}

int Max(int a, int b)
{
	return a > b ? a : b;
}

// One right-aligned column left of the previous one, as wide as its name or its sample.
void RightColumn(int column, int start, const char *key, const char *sample)
{
	// The width is the larger of the header and the widest expected value. For example, a header
	// 30 pixels wide with a sample 40 pixels wide, starting at 900, gives an end of 860.
	Column &col = g_Columns[column];
	col.name = Localize(key);
	col.start = start;
	col.end = start - Max(DrawUtils::HudStringLen(col.name, 1.0f), DrawUtils::HudStringLen(sample, 1.0f));
}

void LayOutColumns()
{
	// The columns are chained from right to left. Ping sits 15 pixels inside xend, and each later
	// column starts 10 pixels left of the end of the one before it. Changing one width therefore
	// shifts every column to its left.
	RightColumn(COL_PING, xend - 15, "#PlayerPing", "9999");
	RightColumn(COL_DEATHS, g_Columns[COL_PING].end - 10, "#PlayerDeath", "9999");
	RightColumn(COL_KILLS, g_Columns[COL_DEATHS].end - 10, "#PlayerScore", "9999");
	RightColumn(COL_MONEY, g_Columns[COL_KILLS].end - 10, "#Bmark_ACCOUNT", "$999999");
	RightColumn(COL_HP, g_Columns[COL_MONEY].end - 10, "#Bmark_HEALTH", "999999");
	const int hpEnd = g_Columns[COL_HP].end;
	// The attribute column's width is measured on the key text "#Bmark_DEFUSE_KIT" as written, not
	// on its translation.
	g_Columns[COL_ATTRIB] = {hpEnd - 10, hpEnd - 10 - DrawUtils::HudStringLen("#Bmark_DEFUSE_KIT", 1.0f), nullptr};
	// The name column takes whatever space is left, from 15 pixels inside xstart up to 10 pixels
	// before the attribute column.
	g_Columns[COL_NAME] = {xstart + 15, g_Columns[COL_ATTRIB].end - 10, nullptr};
}

// The safe area as fractions of the screen (x, y, w, h): the window insets of the mobile
// interface unless "touch_safearea" is 0.
void SafeArea(float area[4])
{
	// The default is the whole screen. It is kept when no mobile interface exists, when the cvar
	// is 0, or when no insets are given. A missing cvar does not turn the insets off.
	area[0] = area[1] = 0.0f;
	area[2] = area[3] = 1.0f;
	if (g_iMobileAPIVersion == 0 || gMobileAPI.pfnGetNativeObject == nullptr)
		return;
	const cvar_t *safearea = gEngfuncs.pfnGetCvarPointer ? gEngfuncs.pfnGetCvarPointer("touch_safearea") : nullptr;
	if (safearea != nullptr && safearea->value == 0.0f)
		return;
	const float *insets = static_cast<const float *>(gMobileAPI.pfnGetNativeObject("WindowInsets"));
	if (insets == nullptr)
		return;
	float in[4];
	for (int i = 0; i < 4; ++i)
		in[i] = insets[i] > 0.0f ? (insets[i] > 0.5f ? 0.5f : insets[i]) : 0.0f;
	// If opposite insets leave no room, the whole screen is used instead. For example, left 0.5
	// and right 0.5 sum to 1, so the insets are ignored.
	if (in[0] + in[2] >= 1.0f || in[1] + in[3] >= 1.0f)
		return;
	// Here insets of left 0.05 and right 0.05 would give x 0.05 and w 0.9.
	area[0] = in[0];
	area[1] = in[1];
	area[2] = 1.0f - in[0] - in[2];
	area[3] = 1.0f - in[1] - in[3];
}

// A forced edge in pixels: the command's fractions can be anything, so the box stays within
// a range whose sizes cannot overflow.
int ForcedEdge(float pixels)
{
	// The limit is 1048576 pixels either way, so end minus start stays far inside an int.
	constexpr int kLimit = 1 << 20;
	const int edge = Q_TruncateToInt(pixels);
	return edge < -kLimit ? -kLimit : (edge > kLimit ? kLimit : edge);
}

bool IsSpectatorTeam(const char *name)
{
	// Only the first MAX_TEAM_NAME characters are compared, and case is ignored.
	return strncasecmp(name, "SPECTATOR", MAX_TEAM_NAME) == 0;
}

}  // namespace

int CHudScoreboard::VidInit()
{
	// For a 1024-pixel-wide screen this gives xstart 128 and xend 896, with 100-pixel margins at
	// the top and bottom.
	xstart = static_cast<int>(gHUD.m_scrinfo.iWidth * 0.125f);
	xend = gHUD.m_scrinfo.iWidth - xstart;
	ystart = 100;
	yend = gHUD.m_scrinfo.iHeight - 100;
	m_bForceDraw = false;
	// The forced rectangle is cleared with the forced flag, so a new video mode starts with the
	// default box.
	memset(m_flForceRect, 0, sizeof(m_flForceRect));
	return 1;
}

void CHudScoreboard::ComputeBox()
{
	const int width = gHUD.m_scrinfo.iWidth;
	const int height = gHUD.m_scrinfo.iHeight;
	float area[4];
	SafeArea(area);
	const float X = area[0] * width, Y = area[1] * height, W = area[2] * width, H = area[3] * height;

	// A forced box maps its fractions onto the safe area and rounds by adding 0.5 before
	// truncation. This branch leaves m_colors and m_bDrawStroke as they were.
	if (m_bForceDraw)
	{
		xstart = ForcedEdge(X + W * m_flForceRect[0] + 0.5f);
		xend = ForcedEdge(X + W * m_flForceRect[1] + 0.5f);
		ystart = ForcedEdge(Y + H * m_flForceRect[2] + 0.5f);
		yend = ForcedEdge(Y + H * m_flForceRect[3] + 0.5f);
		return;
	}
	// A normal draw resets the fill to black at alpha 153 and turns the frame on.
	m_colors[0] = m_colors[1] = m_colors[2] = 0;
	m_colors[3] = 153;
	m_bDrawStroke = true;
	// The default box is the intersection of the 1/8 side margins and 90-pixel top and bottom
	// margins with the safe area. For example, a width of 1280 with a safe X of 40 gives xstart
	// max(160, 40) = 160.
	xstart = Max(static_cast<int>(width * 0.125f), static_cast<int>(X));
	const int right = static_cast<int>(X + W);
	xend = width - static_cast<int>(width * 0.125f);
	xend = xend < right ? xend : right;
	ystart = Max(90, static_cast<int>(Y));
	const int bottom = static_cast<int>(Y + H);
	yend = height - 90 < bottom ? height - 90 : bottom;
}

int CHudScoreboard::Draw(float flTime)
{
	if (!ShouldDrawScoreboard())
		return 1;
	// The box has to be computed before DrawScoreboard, because the column layout and every row
	// read the global edges.
	ComputeBox();
	return DrawScoreboard(flTime);
}

int CHudScoreboard::DrawScoreboard(float flTime)
{
	GetAllPlayersInfo();
	LayOutColumns();

	const int w = xend - xstart, h = yend - ystart;
	gEngfuncs.pfnFillRGBABlend(xstart, ystart, w, h, m_colors[0], m_colors[1], m_colors[2], m_colors[3]);
	if (m_bDrawStroke)
		HUD_DrawPanelFrame(xstart, ystart, w, h);

	// Header texts sit 5 pixels below the top, and the orange line sits 30 pixels below it.
	const int y = ystart + 5;
	char title[80];
	// The server name is cut to 79 characters to fit the title buffer.
	if (gHUD.m_szServerName[0] != '\0')
		Q_strncpy(title, gHUD.m_szServerName, sizeof(title));
	else
		Q_strncpy(title, gHUD.m_Teamplay ? "TEAMS" : "PLAYERS", sizeof(title));
	const Rgb orange = {kOrange[0], kOrange[1], kOrange[2]};
	DrawUtils::DrawHudString(g_Columns[COL_NAME].start, y, g_Columns[COL_NAME].end, title, orange.r, orange.g, orange.b, 0.0f);
	// Only the columns that have a header name are drawn, so the name column shows the title
	// instead.
	for (int column = COL_HP; column < TOTAL_COLUMNS; ++column)
		Cell(column, y, g_Columns[column].name, orange);

	gEngfuncs.pfnFillRGBA(xstart, ystart + 30, w, 1, kOrange[0], kOrange[1], kOrange[2], 255);

	if (gHUD.m_Teamplay)
		DrawTeams(2.8f);
	else
		DrawPlayers(2.8f, 0, nullptr);
	return 1;
}

int CHudScoreboard::DrawTeams(float list_slot)
{
	// Totals are rebuilt on every draw. Frags and deaths are kept only when scores_overriden is
	// set, because then they come from the server rather than from the sum over players.
	for (int t = 1; t <= m_iNumTeams; ++t)
	{
		team_info_t &team = g_TeamInfo[t];
		if (!team.scores_overriden)
			team.frags = team.deaths = 0;
		team.sumping = team.players = 0;
		team.already_drawn = 0;
	}

	// Totals are summed before any DrawPlayers call, because DrawPlayers clears each name it
	// draws. After that, the players could no longer be counted.
	for (int i = 1; i < MAX_PLAYERS; ++i)
	{
		const hud_player_info_t &info = g_PlayerInfoList[i];
		const extra_player_info_t &extra = g_PlayerExtraInfo[i];
		if (info.name == nullptr || info.name[0] == '\0' || extra.teamname[0] == '\0')
			continue;
		for (int t = 1; t <= m_iNumTeams; ++t)
		{
			team_info_t &team = g_TeamInfo[t];
			// A player counts toward the first team whose name matches, ignoring case. A player
			// whose team name matches no team is counted nowhere.
			if (strcasecmp(team.name, extra.teamname) != 0)
				continue;
			if (!team.scores_overriden)
			{
				// The sums are narrowed to int16_t and wrap beyond its range.
				team.frags = static_cast<int16_t>(team.frags + extra.frags);
				team.deaths = static_cast<int16_t>(team.deaths + extra.deaths);
			}
			team.sumping += info.ping;
			++team.players;
			team.ownteam = info.thisplayer;
			break;
		}
	}

	float s = list_slot;
	// Each pass draws one team. It picks the undrawn team with the most frags; on a tie the fewer
	// deaths win, then the lower index.
	for (;;)
	{
		int spectators = 0, best = 0;
		for (int t = 1; t <= m_iNumTeams; ++t)
		{
			const team_info_t &team = g_TeamInfo[t];
			if (team.players <= 0)
				continue;
			// The spectator team is held back and drawn only after all the others.
			if (IsSpectatorTeam(team.name))
			{
				spectators = t;
				continue;
			}
			if (team.already_drawn)
				continue;
			const team_info_t *other = best ? &g_TeamInfo[best] : nullptr;
			if (other == nullptr || team.frags > other->frags || (team.frags == other->frags && team.deaths < other->deaths))
				best = t;
		}
		if (best == 0 && spectators != 0 && !g_TeamInfo[spectators].already_drawn)
			best = spectators;
		// Drawing stops when no team is left or when the next slot would start below yend.
		if (best == 0 || SlotY(s) > yend)
			break;

		team_info_t &team = g_TeamInfo[best];
		const char *key = team.players == 1 ? "#Bmark_ScoreBoard_Player" : "#Bmark_ScoreBoard_Players";
		char format[32];
		Q_strncpy(format, Localize(key), sizeof(format));
		// Localize handing back the key itself means there is no translation, so a built-in format
		// with the same %s1 and %s2 fields is used instead.
		if (strcmp(format, key) == 0)
			Q_strncpy(format, team.players == 1 ? "%s1    -   %s2 player" : "%s1    -   %s2 players", sizeof(format));

		char title[64];
		char count[16];
		Q_snprintf(count, sizeof(count), "%d", team.players);
		Rgb colour;
		// Only team numbers 1 and 2 get a coloured title and a score. Any other team is titled and
		// coloured as spectators.
		const bool playing = team.teamnumber == 1 || team.teamnumber == 2;
		if (playing)
		{
			colour = FromVector(team.teamnumber == 1 ? g_ColorRed : g_ColorBlue);
			const char *args[2] = {Localize(team.teamnumber == 1 ? "#Bmark_ScoreBoard_Ter" : "#Bmark_ScoreBoard_CT"), count};
			Localize_Format(title, sizeof(title), format, args, 2);
		}
		else
		{
			colour = FromVector(g_ColorYellow);
			Q_strncpy(title, Localize("#Spectators"), sizeof(title));
		}

		const int y = SlotY(s);
		if (playing)
		{
			char score[16];
			Q_snprintf(score, sizeof(score), "%d", team.frags);
			Cell(COL_KILLS, y, score, colour);
		}
		DrawUtils::DrawHudString(g_Columns[COL_NAME].start, y, g_Columns[COL_NAME].end, title, colour.r, colour.g, colour.b, 0.0f);
		char ping[16];
		// The average ping uses integer division; for example, sumping 250 over 3 players gives
		// 83.
		Q_snprintf(ping, sizeof(ping), "%d", team.players > 0 ? team.sumping / team.players : 0);
		Cell(COL_PING, y, ping, colour);
		team.already_drawn = 1;

		// A line in the team colour is drawn 1.2 slots down, and the team's players start 1.6
		// slots down, indented 10 pixels. DrawPlayers returns the slot for the next team.
		gEngfuncs.pfnFillRGBA(xstart, SlotY(s + 1.2f), xend - xstart, 1, colour.r, colour.g, colour.b, 255);
		s = static_cast<float>(DrawPlayers(s + 1.6f, 10, team.name));
	}
	// After the teams, the players whose team name is empty are drawn, 4 slots lower.
	return DrawPlayers(s + 4.0f, 0, "");
}

int CHudScoreboard::DrawPlayers(float list_slot, int nameoffset, const char *team)
{
	// These buffers are static and are rewritten for every row.
	static char health[64], money[64], ping[64];
	// Kills and deaths are shown only inside a named team other than the spectators, so the plain
	// list without teams shows none.
	const bool showScores = team != nullptr && !IsSpectatorTeam(team);
	const bool showVersion = cl_showplayerversion != nullptr && cl_showplayerversion->value != 0.0f;
	const bool showHealth = gHUD.m_pShowHealth != nullptr && gHUD.m_pShowHealth->value != 0.0f;
	const bool showMoney = gHUD.m_pShowMoney != nullptr && gHUD.m_pShowMoney->value != 0.0f;

	float s = list_slot;
	for (;;)
	{
		// Each pass picks the remaining player with the most frags; on a tie the fewer deaths win,
		// then the lower index. A nullptr team matches every player, and an empty one matches only
		// players with an empty team name.
		int best = 0;
		for (int i = 1; i < MAX_PLAYERS; ++i)
		{
			const char *name = g_PlayerInfoList[i].name;
			if (name == nullptr || name[0] == '\0')
				continue;
			if (team != nullptr && strcasecmp(g_PlayerExtraInfo[i].teamname, team) != 0)
				continue;
			const extra_player_info_t &p = g_PlayerExtraInfo[i];
			const extra_player_info_t *b = best ? &g_PlayerExtraInfo[best] : nullptr;
			if (b == nullptr || p.frags > b->frags || (p.frags == b->frags && p.deaths < b->deaths))
				best = i;
		}
		if (best == 0)
			break;
		const int y = SlotY(s);
		if (y > yend)
			break;

		hud_player_info_t &info = g_PlayerInfoList[best];
		const extra_player_info_t &extra = g_PlayerExtraInfo[best];
		const Rgb colour = FromVector(GetClientColor(best));
		// The viewing player's row gets a faint white band, at alpha 15.
		if (info.thisplayer)
			gEngfuncs.pfnFillRGBABlend(xstart, y, xend - xstart, 15, 255, 255, 255, 15);

		const int nameX = g_Columns[COL_NAME].start + nameoffset;
		// Names are clipped 350 pixels from the name column's start, whatever that column's end
		// is.
		DrawUtils::DrawHudString(nameX, y, g_Columns[COL_NAME].start + 350, info.name, colour.r, colour.g, colour.b, 0.0f);

		const char *attribute = nullptr;
		// When the version cvar is on, the version replaces the status. Otherwise the order is
		// dead, then bomb, then VIP, then defuse kit, and the first one that applies is shown.
		if (showVersion)
			attribute = gEngfuncs.PlayerInfo_ValueForKey ? gEngfuncs.PlayerInfo_ValueForKey(best, "bmcl_ver") : nullptr;
		else if (showScores)
		{
			if (extra.dead)
				attribute = Localize("#Bmark_DEAD");
			else if (extra.has_c4)
				attribute = Localize("#Bmark_BOMB");
			else if (extra.vip)
				attribute = Localize("#Bmark_VIP");
			else if (extra.has_defuse_kit)
				attribute = Localize("#Bmark_DEFUSE_KIT");
		}
		if (attribute != nullptr)
			Cell(COL_ATTRIB, y, attribute, colour);

		if (extra.sb_health >= 0 && !extra.dead && showHealth)
		{
			Q_snprintf(health, sizeof(health), "%d", extra.sb_health);
			Cell(COL_HP, y, health, colour);
		}
		if (extra.sb_account >= 0 && showMoney)
		{
			Q_snprintf(money, sizeof(money), "$%d", extra.sb_account);
			Cell(COL_MONEY, y, money, colour);
		}
		if (showScores)
		{
			char kills[16], deaths[16];
			Q_snprintf(kills, sizeof(kills), "%d", extra.frags);
			Q_snprintf(deaths, sizeof(deaths), "%d", extra.deaths);
			Cell(COL_KILLS, y, kills, colour);
			Cell(COL_DEATHS, y, deaths, colour);
		}

		const char *bot = gEngfuncs.PlayerInfo_ValueForKey ? gEngfuncs.PlayerInfo_ValueForKey(best, "*bot") : nullptr;
		// A ping of 5 or less, from a player whose "*bot" value is a positive number, is shown as
		// BOT.
		if (info.ping <= 5 && bot != nullptr && strtol(bot, nullptr, 10) > 0)
			Q_strncpy(ping, "BOT", sizeof(ping));
		else
			Q_snprintf(ping, sizeof(ping), "%d", info.ping);
		Cell(COL_PING, y, ping, colour);

		// Clearing the name removes the player from the next pass's search. This is the only thing
		// that ends the loop apart from running out of rows.
		info.name = nullptr;
		s += 1.0f;
	}
	// The returned slot is two below the last row and is truncated. For example, starting at 4.4
	// with three players gives s = 7.4, and the function returns 9.
	return static_cast<int>(s + 2.0f);
}
