/*
 * Draws the spectator's frame on the extended engine. Message hooks keep the watched player's
 * health in the shared player table. Each frame CalcAllNeededData turns the level name, team
 * frags, round clock and target into label strings, and Draw then paints the two dark bars, the
 * status block, the open menu and the name bar from those strings alone. Icons are loaded through
 * the renderer's optional entry points in VidInit and freed in Shutdown, and each such call is
 * skipped when the engine lacks it. The console commands registered in Init only forward to this
 * element or to the spectator controller.
 */
#include "cl_dll/hud/hud_spectator_gui.h"

#include <cstdio>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_panel.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "engine/image.h"
#include "engine/ref_api.h"
#include "engine/triangleapi.h"
#include "public/float_to_int.h"

namespace {

// The engine calls plain functions for messages, so each hook passes the buffer on to the single
// gHUD instance.
int __MsgFunc_SpecHealth(const char *pszName, int iSize, void *pbuf)
{
	return gHUD.m_SpectatorGui.MsgFunc_SpecHealth(pszName, iSize, pbuf);
}
int __MsgFunc_SpecHealth2(const char *pszName, int iSize, void *pbuf)
{
	return gHUD.m_SpectatorGui.MsgFunc_SpecHealth2(pszName, iSize, pbuf);
}
// Console command thunks; each reaches the same gHUD members that Draw reads, so a toggle shows on
// the next frame.
void __CmdFunc_ToggleMenu()
{
	gHUD.m_SpectatorGui.UserCmd_ToggleSpectatorMenu();
}
void __CmdFunc_ToggleMenuOptions()
{
	gHUD.m_SpectatorGui.UserCmd_ToggleSpectatorMenuOptions();
}
void __CmdFunc_ToggleMenuOptionsSettings()
{
	gHUD.m_SpectatorGui.UserCmd_ToggleSpectatorMenuOptionsSettings();
}
void __CmdFunc_ToggleMenuSpectateOptions()
{
	gHUD.m_SpectatorGui.UserCmd_ToggleSpectatorMenuSpectateOptions();
}
void __CmdFunc_FindNextPlayer()
{
	gHUD.m_Spectator.FindNextPlayer(false);
}
void __CmdFunc_FindNextPlayerReverse()
{
	gHUD.m_Spectator.FindNextPlayer(true);
}

// Text colour of the status block. DrawIconOnButton passes only the green part as a 0..1 factor,
// e.g. 140 gives about 0.55, so icons come out orange too.
constexpr int kOrangeR = 255, kOrangeG = 140, kOrangeB = 0;

// Returns 0 when the renderer has no loader. DrawStatus and DrawIconOnButton skip a 0 handle, so
// the icon is just not drawn.
int LoadIcon(const char *name)
{
	return gRenderAPI.GL_LoadTexture ? gRenderAPI.GL_LoadTexture(name, nullptr, 0, TF_NEAREST | TF_CLAMP | TF_NOMIPMAP) : 0;
}

// The handle is cleared even when no free entry exists, so a repeated Shutdown never frees the
// same texture number twice.
void FreeIcon(int &texture)
{
	if (texture && gRenderAPI.GL_FreeTexture)
		gRenderAPI.GL_FreeTexture(static_cast<unsigned int>(texture));
	texture = 0;
}

// Width or height in texels; 0 without the entry point, which makes DrawTexture's quad zero-sized.
int TextureSize(int parm, int texture)
{
	return gRenderAPI.RenderGetParm ? static_cast<int>(gRenderAPI.RenderGetParm(parm, texture)) : 0;
}

// A quad of the texture in its own size at (x, y), all corners scaled for the HUD.
void DrawTexture(int texture, float x, float y, float r, float g, float b)
{
	if (gRenderAPI.GL_SelectTexture)
		gRenderAPI.GL_SelectTexture(0);
	if (gRenderAPI.GL_Bind)
		gRenderAPI.GL_Bind(0, static_cast<unsigned int>(texture));
	gEngfuncs.pTriAPI->RenderMode(kRenderTransAlpha);
	gEngfuncs.pTriAPI->Color4f(r, g, b, 1.0f);
	const float w = static_cast<float>(TextureSize(PARM_TEX_WIDTH, texture));
	const float h = static_cast<float>(TextureSize(PARM_TEX_HEIGHT, texture));
	// x and y are unscaled HUD units, and the scale multiplies position and size alike: a 32x32
	// icon at (100, 50) with scale 2 covers 200..264 by 100..164.
	const float s = gHUD.m_flScale;
	DrawUtils::Draw2DQuad(x * s, y * s, (x + w) * s, (y + h) * s);
}

// A null cvar counts as off, so a feature whose cvar is not registered stays hidden.
bool IsOn(const cvar_t *variable)
{
	return variable != nullptr && variable->value != 0.0f;
}

}  // namespace

int CHudSpectatorGui::Init()
{
	// Only the extended engine can draw it.
	if (!g_iQorv)
		return 1;
	gEngfuncs.pfnHookUserMsg("SpecHealth", __MsgFunc_SpecHealth);
	gEngfuncs.pfnHookUserMsg("SpecHealth2", __MsgFunc_SpecHealth2);
	gEngfuncs.pfnAddCommand("_spec_toggle_menu", __CmdFunc_ToggleMenu);
	gEngfuncs.pfnAddCommand("_spec_toggle_menu_options", __CmdFunc_ToggleMenuOptions);
	gEngfuncs.pfnAddCommand("_spec_toggle_menu_options_settings", __CmdFunc_ToggleMenuOptionsSettings);
	gEngfuncs.pfnAddCommand("_spec_toggle_menu_spectate_options", __CmdFunc_ToggleMenuSpectateOptions);
	gEngfuncs.pfnAddCommand("_spec_find_next_player", __CmdFunc_FindNextPlayer);
	gEngfuncs.pfnAddCommand("_spec_find_next_player_reverse", __CmdFunc_FindNextPlayerReverse);
	// Hooks and commands exist only when the early return above is not taken. Registering is what
	// lets the HUD call Draw, VidInit and Reset at all; HUD_ACTIVE makes it active at once, and
	// Draw itself decides from g_iUser1 whether anything shows.
	gHUD.AddHudElem(this);
	m_iFlags = HUD_ACTIVE;
	m_menuFlags = 0;
	m_hTimerTexture = 0;
	return 1;
}

int CHudSpectatorGui::VidInit()
{
	// A load that fails or cannot run leaves the handle 0, and that icon is then skipped where it
	// would be drawn.
	m_hTimerTexture = LoadIcon("gfx/mgui/timer.tga");
	m_hChecked = LoadIcon("gfx/mgui/640_checked.tga");
	m_hArrowDown = LoadIcon("gfx/mgui/1920_arrowdown.tga");
	m_hArrowUp = LoadIcon("gfx/mgui/1920_arrowup.tga");
	m_hArrowLeft = LoadIcon("gfx/mgui/1920_arrowleft.tga");
	m_hArrowRight = LoadIcon("gfx/mgui/1920_arrowright.tga");
	return 1;
}

void CHudSpectatorGui::Shutdown()
{
	FreeIcon(m_hTimerTexture);
	FreeIcon(m_hChecked);
	FreeIcon(m_hArrowDown);
	FreeIcon(m_hArrowUp);
	FreeIcon(m_hArrowLeft);
	FreeIcon(m_hArrowRight);
}

void CHudSpectatorGui::Reset()
{
	m_bBombPlanted = false;
	// Closing goes through the toggle command, so it follows the same path as the console command;
	// all flags, the submenu bits included, are then cleared.
	if (m_menuFlags & SPEC_MENU_OPEN)
		UserCmd_ToggleSpectatorMenu();
	m_menuFlags = 0;
}

void CHudSpectatorGui::InitHUDData()
{
	m_bBombPlanted = false;
	// An empty map label makes CalcAllNeededData rebuild it from the next level's name.
	label.m_szMap[0] = '\0';
}

int CHudSpectatorGui::MsgFunc_SpecHealth(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// One byte, so the stored health is 0..255.
	const int health = reader.ReadByte();
	// The target also arrives in the server's player state: it may name anything.
	if (IsPlayerIndex(g_iUser2))
		g_PlayerExtraInfo[g_iUser2].health = health;
	// The watched player becomes the last pointed at even when the index check above rejected it.
	gHUD.m_Health.m_iPlayerLastPointedAt = g_iUser2;
	return 1;
}

int CHudSpectatorGui::MsgFunc_SpecHealth2(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int health = reader.ReadByte();
	// Carries the player the health belongs to, but the last-pointed-at player is still set to the
	// spectated target, not to this index.
	const int player = reader.ReadByte();
	// An index past the table (or none, read as 255) changes no entry.
	if (reader.Valid() && player >= 0 && player <= MAX_PLAYERS)
		g_PlayerExtraInfo[player].health = health;
	gHUD.m_Health.m_iPlayerLastPointedAt = g_iUser2;
	return 1;
}

// Called once per drawn frame before any drawing; the draw methods read only the strings and
// numbers it leaves in label.
void CHudSpectatorGui::CalcAllNeededData()
{
	if (label.m_szMap[0] == '\0')
	{
		// 56 bytes, so "Map: " plus the name still fits the 64-byte label.
		char map[56];
		HUD_MapNameFromLevel(gEngfuncs.pfnGetLevelName ? gEngfuncs.pfnGetLevelName() : nullptr, map, sizeof(map));
		snprintf(label.m_szMap, sizeof(label.m_szMap), "Map: %s", map);
	}

	label.m_iTerrorists = label.m_iCounterTerrorists = 0;
	// Scoreboard slots are 1-based. The team's number, not its slot, picks the side: 1 fills the
	// terrorist count and 2 the counter-terrorist one, both kept in 16-bit fields.
	for (int team = 1; team <= gHUD.m_Scoreboard.m_iNumTeams && team <= MAX_TEAMS; ++team)
	{
		if (g_TeamInfo[team].teamnumber == 1)
			label.m_iTerrorists = g_TeamInfo[team].frags;
		else if (g_TeamInfo[team].teamnumber == 2)
			label.m_iCounterTerrorists = g_TeamInfo[team].frags;
	}

	if (!m_bBombPlanted)
	{
		// Seconds left are round length plus start time minus now, truncated. For example 115 +
		// 10.0 − 50.4 gives 74, shown as 1:14; zero or less shows 0:00.
		const int left = Q_TruncateToInt(gHUD.m_Timer.m_iTime + gHUD.m_Timer.m_fStartTime - gHUD.m_flTime);
		const int minutes = left > 0 ? left / 60 : 0;
		const int seconds = left > 0 ? left - 60 * minutes : 0;
		snprintf(label.m_szTimer, sizeof(label.m_szTimer), "%i:%02i", minutes, seconds);
	}

	label.m_szNameAndHealth[0] = '\0';
	// Only a target in 1..MAX_PLAYERS-1 gets a line; otherwise the label stays empty and the name
	// bar draws an empty string.
	if (g_iUser2 >= 1 && g_iUser2 < MAX_PLAYERS)
	{
		hud_player_info_t info = {};
		gEngfuncs.pfnGetPlayerInfo(g_iUser2, &info);
		const extra_player_info_t &extra = g_PlayerExtraInfo[g_iUser2];
		// A scoreboard health above 255 is used as it is; any other value falls back to the byte
		// stored by the health messages.
		const int health = extra.sb_health > 255 ? extra.sb_health : extra.health;
		// A free slot has no name.
		snprintf(label.m_szNameAndHealth, sizeof(label.m_szNameAndHealth), "%s (%i)", info.name ? info.name : "",
			health);
	}
}

int CHudSpectatorGui::Draw(float flTime)
{
	// Outside spectator mode the menu is closed and nothing is drawn, so the menu cannot stay open
	// into play.
	if (!g_iUser1)
	{
		if (m_menuFlags & SPEC_MENU_OPEN)
			UserCmd_ToggleSpectatorMenu();
		m_menuFlags = 0;
		return 1;
	}

	CalcAllNeededData();
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	// Both bars are a fifth of the screen height, e.g. 144 pixels on a 720-line screen.
	const int B = static_cast<int>(H * 0.2f);

	int x = 0;
	const CHudSpectator &spectator = gHUD.m_Spectator;
	// With the inset on, the top bar starts right of the inset window so that it does not cover
	// it.
	if (spectator.m_pip && spectator.m_pip->value != 0.0f)
	{
		// A true width of 0 would divide by it: the factor is 1 then.
		const int trueWidth = gHUD.m_truescrinfo.iWidth;
		const int factor = trueWidth > 0 ? W / trueWidth : 1;
		// Inset values are in a 640-wide space. For example, X 4 and width 240 at W 1280 give 8 +
		// 480 = 488 with a factor of 1, so the top bar runs from 488 to 1280.
		const float scale = W / 640.0f;
		// The overview file's inset may lie anywhere: its edge is held on the screen, so that
		// nothing here or in W - x overflows.
		const long long edge = static_cast<long long>(Q_TruncateToInt(scale * spectator.m_OverviewData.insetWindowWidth + 0.5f)) +
			Q_TruncateToInt(scale * spectator.m_OverviewData.insetWindowX + 0.5f);
		const long long right = factor * edge;
		x = static_cast<int>(right < 0 ? 0 : (right > W ? W : right));
	}
	// Alpha 153 of 255 darkens by about 60 percent.
	gEngfuncs.pfnFillRGBABlend(x, 0, W - x, B, 0, 0, 0, 153);
	gEngfuncs.pfnFillRGBABlend(0, H - B, W, B, 0, 0, 0, 153);

	if (IsOn(spectator.m_drawstatus))
		DrawStatus(B);
	if (m_menuFlags & SPEC_MENU_OPEN)
		DrawMenu();
	// The name bar is drawn every spectating frame, even when its label is empty.
	DrawNameBar();
	return 1;
}

// Lays out around a divider at 78.125 percent of the width (1000 of 1280). The map and clock go to
// its right and the two team scores to its left, in rows at a quarter and a half of the bar
// height.
void CHudSpectatorGui::DrawStatus(int B)
{
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	const int charH = gHUD.m_scrinfo.iCharHeight;
	const int D = static_cast<int>(W * 0.78125f);
	const int q = static_cast<int>(B * 0.25f);
	// d is two thirds of two character heights (at least 1), e.g. 12 for 18-pixel text. The
	// divider runs from d above the first row to d below the second and is clipped to the screen.
	const int d = 2 * charH <= 2 ? 1 : (2 * charH) / 3;
	const int half = static_cast<int>(B * 0.5f);

	const int lineY = q - d > 0 ? q - d : 0;
	const int span = static_cast<int>(B * 0.5f + charH) - q;
	int lineH = (span > charH ? span : charH) + 2 * d;
	if (lineY + lineH > H)
		lineH = H - lineY;
	gEngfuncs.pfnFillRGBA(D, lineY, 1, lineH, kOrangeR, kOrangeG, kOrangeB, 255);

	DrawUtils::DrawHudString(D + 10, q, W, label.m_szMap, kOrangeR, kOrangeG, kOrangeB);
	if (!m_bBombPlanted)
	{
		if (m_hTimerTexture)
			DrawTexture(m_hTimerTexture, static_cast<float>(D + 10), B * 0.5f, 1.0f, 1.0f, 1.0f);
		// The clock text starts 1.5 character heights plus an 'M' width right of the divider,
		// which leaves room for the icon drawn at D + 10.
		const int Mw = gHUD.m_scrinfo.charWidths['M'];
		DrawUtils::DrawHudString(D + static_cast<int>(1.5f * charH) + Mw, half, W, label.m_szTimer, kOrangeR, kOrangeG,
			kOrangeB);
	}

	// Both captions share the left edge given by the longer one and are clipped 50 pixels before
	// the divider. The scores are drawn right to left from D - 10.
	const int L = DrawUtils::HudStringLen("Counter-Terrorists:", 1.0f);
	DrawUtils::DrawHudString(D - L - 50, q, D - 50, "Counter-Terrorists:", kOrangeR, kOrangeG, kOrangeB);
	DrawUtils::DrawHudString(D - L - 50, half, D - 50, "Terrorists:", kOrangeR, kOrangeG, kOrangeB);
	char score[16];
	snprintf(score, sizeof(score), "%d", label.m_iCounterTerrorists);
	DrawUtils::DrawHudStringReverse(D - 10, q, D - 50, score, kOrangeR, kOrangeG, kOrangeB);
	snprintf(score, sizeof(score), "%d", label.m_iTerrorists);
	DrawUtils::DrawHudStringReverse(D - 10, half, D - 50, score, kOrangeR, kOrangeG, kOrangeB);
}

void CHudSpectatorGui::DrawNameBar()
{
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	const int charH = gHUD.m_scrinfo.iCharHeight;
	const float *colour = g_ColorGrey;
	// The target also arrives in the server's player state: checked before it indexes.
	const int team = IsPlayerIndex(g_iUser2) ? g_PlayerExtraInfo[g_iUser2].teamnumber : -1;
	// Team 1 is red, 2 blue, 0 or 3 yellow; any other value, or a target that is not a player
	// index, stays grey.
	if (team == 1)
		colour = g_ColorRed;
	else if (team == 2)
		colour = g_ColorBlue;
	else if (team == 0 || team == 3)
		colour = g_ColorYellow;
	const int width = DrawUtils::HudStringLen(label.m_szNameAndHealth);
	// Centred on the width, with the text's middle at 90 percent of the height, inside the bottom
	// bar.
	const int x = static_cast<int>(W * 0.5f - width * 0.5f);
	const int y = static_cast<int>(static_cast<int>(H * 0.9f) - charH * 0.5f);
	DrawUtils::DrawHudString(x, y, W, label.m_szNameAndHealth, static_cast<int>(colour[0] * 255),
		static_cast<int>(colour[1] * 255), static_cast<int>(colour[2] * 255));
}

// The label starts one thirty-second of the screen width in from the button's left edge and is
// clipped at its right edge; the return value is DrawHudString's. The highlight is a faint wash of
// the text colour.
int CHudSpectatorGui::DrawButtonWithText(int x, int y, int wide, int tall, const char *sz, int r, int g, int b, bool highlight)
{
	HUD_DrawPanel(x, y, wide, tall);
	if (highlight)
		gEngfuncs.pfnFillRGBABlend(x, y, wide, tall, r, g, b, 48);
	const int charH = gHUD.m_scrinfo.iCharHeight;
	const int textX = x + static_cast<int>(gHUD.m_scrinfo.iWidth * 0.03125f);
	const int textY = static_cast<int>(tall * 0.5f + y - charH * 0.5f);
	return DrawUtils::DrawHudString(textX, textY, x + wide, sz, r, g, b);
}

void CHudSpectatorGui::DrawIconOnButton(int x, int y, int wide, int tall, int texture, int align)
{
	if (!texture)
		return;
	const int w = TextureSize(PARM_TEX_WIDTH, texture);
	const int h = TextureSize(PARM_TEX_HEIGHT, texture);
	float left;
	// An align below 0 puts the icon 15 pixels from the left edge, above 0 puts it 15 from the
	// right edge, and 0 centres it. The icon is always centred vertically.
	if (align < 0)
		left = static_cast<float>(x + 15);
	else if (align > 0)
		left = static_cast<float>(x + wide - w - 15);
	else
		left = x + (wide - w) * 0.5f;
	const float top = y + (tall - h) * 0.5f;
	DrawTexture(texture, left, top, 1.0f, kOrangeG / 255.0f, 0.0f);
}
