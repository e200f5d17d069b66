/*
 * Runs the server's menus on the client for the one menu element in gHUD. User messages and
 * console commands are hooked to it, and it handles each menu in one of three ways: it passes a
 * menu type to the engine's game menu, runs a touch configuration for it, or assembles numbered
 * text into g_szMenuString and draws it. ShowMenu text may arrive in several messages. While
 * m_fWaitingForMore is set, each part is appended to g_szPrelocalisedMenuString, and only the last
 * part triggers localising, key-name conversion and the copy into the drawn string.
 * m_bitsValidSlots decides which numbers SelectMenuItem accepts, and Draw closes the menu once
 * m_flShutoffTime passes.
 */
#include "cl_dll/menu/hud_menu.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "engine/game_menu.h"

// Emptied by Reset; appended to by MsgFunc_ShowMenu while more parts are expected.
char g_szPrelocalisedMenuString[MAX_MENU_STRING];
char g_szMenuString[MAX_MENU_STRING];

namespace {

// Plain functions, because the hook and command tables take function pointers; each one forwards
// to the menu element in gHUD.
int __MsgFunc_ShowMenu(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Menu.MsgFunc_ShowMenu(pszName, iSize, pbuf); }
int __MsgFunc_MGUIMenu(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Menu.MsgFunc_MGUIMenu(pszName, iSize, pbuf); }
int __MsgFunc_BuyClose(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Menu.MsgFunc_BuyClose(pszName, iSize, pbuf); }
int __MsgFunc_AllowSpec(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Menu.MsgFunc_AllowSpec(pszName, iSize, pbuf); }

void __CmdFunc_OldStyleMenuOpen() { gHUD.m_Menu.UserCmd_OldStyleMenuOpen(); }
void __CmdFunc_OldStyleMenuClose() { gHUD.m_Menu.UserCmd_OldStyleMenuClose(); }
void __CmdFunc_ShowMGUIMenu() { gHUD.m_Menu.UserCmd_ShowMGUIMenu(); }

// The touch configuration of each menu type; the team menus have one file per team.
struct TouchMenu
{
	int type;
	const char *command;        // for the first team, or for everyone
	const char *secondCommand;  // for every other team, when the menu differs by team
};
// ShowMGUIMenu searches this table in order and uses the first row whose type matches.
const TouchMenu kTouchMenus[] = {
	{MENU_TEAM, "exec touch/chooseteam.cfg", nullptr},
	{MENU_CLASS_T, "exec touch/chooseteam_tr.cfg", nullptr},
	{MENU_CLASS_CT, "exec touch/chooseteam_ct.cfg", nullptr},
	{MENU_BUY, "exec touch/buy.cfg", nullptr},
	{MENU_BUY_PISTOL, "exec touch/buy_pistol_t.cfg", "exec touch/buy_pistol_ct.cfg"},
	{MENU_BUY_SHOTGUN, "exec touch/buy_shotgun_t.cfg", "exec touch/buy_shotgun_ct.cfg"},
	{MENU_BUY_RIFLE, "exec touch/buy_rifle_t.cfg", "exec touch/buy_rifle_ct.cfg"},
	{MENU_BUY_SUBMACHINEGUN, "exec touch/buy_submachinegun_t.cfg", "exec touch/buy_submachinegun_ct.cfg"},
	{MENU_BUY_MACHINEGUN, "exec touch/buy_machinegun_t.cfg", "exec touch/buy_machinegun_ct.cfg"},
	{MENU_BUY_ITEM, "exec touch/buy_item_t.cfg", "exec touch/buy_item_ct.cfg"},
	{MENU_RADIOA, "exec touch/radioa.cfg", nullptr},
	{MENU_RADIOB, "exec touch/radiob.cfg", nullptr},
	{MENU_RADIOC, "exec touch/radioc.cfg", nullptr},
	{MENU_RADIOSELECTOR, "exec touch/radioselector.cfg", nullptr},
	{MENU_DEATHMATCH, "exec touch/custom/dm_menu.cfg", nullptr},
};

// The local player's team; an entry number outside the table counts as no team.
int LocalTeam()
{
	const int index = gHUD.m_Scoreboard.m_iPlayerNum;
	return index >= 0 && index <= MAX_PLAYERS ? g_PlayerExtraInfo[index].teamnumber : 0;
}

bool IsAssassinationMap()
{
	const char *level = gEngfuncs.pfnGetLevelName();
	// Matches level names with or without the maps/ prefix, ignoring case, so "maps/AS_foo.bsp"
	// and "as_foo" both count.
	return level != nullptr && (strncasecmp(level, "maps/as_", 8) == 0 || strncasecmp(level, "as_", 3) == 0);
}

// The team menu's flags: 1 spectating allowed now, 2 the assassination team's choice, 4 on a team.
int TeamMenuFlags(int team)
{
	int flags = 0;
	if (gHUD.m_Menu.m_bAllowSpec)
	{
		const int local = gHUD.m_Scoreboard.m_iPlayerNum;
		const bool dead = local >= 0 && local <= MAX_PLAYERS && g_PlayerExtraInfo[local].dead;
		// Spectating is offered only when the server allows it and the player has no team, is
		// dead, or freeze time is not yet over.
		if (g_iTeamNumber == 0 || dead || g_iFreezeTimeOver == 0)
			flags = 1;
	}
	// Example: spectating allowed, player alive on team 2 after freeze time on an as_ map with
	// team 2 gives 2|4 = 6.
	if (IsAssassinationMap() && g_iTeamNumber == 2)
		flags |= 2;
	if (team != 0)
		flags |= 4;
	return flags;
}

}  // namespace

void Touch_CloseMenu()
{
	// Each optional engine hook is checked before it is called; buttons whose names start with
	// _menu_ are removed.
	if (gMobileAPI.pfnTouchRemoveButton)
		gMobileAPI.pfnTouchRemoveButton("_menu_*");
	if (gMobileAPI.pfnTouchSetClientOnly)
		gMobileAPI.pfnTouchSetClientOnly(0);
}

int CHudMenu::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("ShowMenu", __MsgFunc_ShowMenu);
	gEngfuncs.pfnHookUserMsg("MGUIMenu", __MsgFunc_MGUIMenu);
	gEngfuncs.pfnHookUserMsg("BuyClose", __MsgFunc_BuyClose);
	gEngfuncs.pfnHookUserMsg("AllowSpec", __MsgFunc_AllowSpec);
	gEngfuncs.pfnAddCommand("client_buy_open", __CmdFunc_OldStyleMenuOpen);
	gEngfuncs.pfnAddCommand("client_buy_close", __CmdFunc_OldStyleMenuClose);
	gEngfuncs.pfnAddCommand("showmguimenu", __CmdFunc_ShowMGUIMenu);
	// Archived with a default of 1; when nonzero, MsgFunc_ShowMenu sends "#Radio" menus to their
	// touch form.
	_extended_menus = gEngfuncs.pfnRegisterVariable("_extended_menus", "1", FCVAR_ARCHIVE);
	InitHUDData();
	// Stays allowed until an AllowSpec message says otherwise.
	m_bAllowSpec = true;
	return 1;
}

void CHudMenu::InitHUDData()
{
	m_fMenuDisplayed = 0;
	m_bitsValidSlots = 0;
	// Reset only drops partly received text; this also hides the menu and clears the valid slots.
	Reset();
}

void CHudMenu::Reset()
{
	g_szPrelocalisedMenuString[0] = '\0';
	m_fWaitingForMore = 0;
}

int CHudMenu::VidInit()
{
	return 1;
}

void CHudMenu::UserCmd_OldStyleMenuOpen()
{
	// Draw closes only on a positive shutoff time, so -1 means no timeout.
	m_flShutoffTime = -1.0f;
	Q_strncpy(g_szMenuString, CHudTextMessage::BufferedLocaliseTextString("Buy"), sizeof(g_szMenuString));
}

void CHudMenu::UserCmd_OldStyleMenuClose()
{
	// Clearing HUD_ACTIVE stops the element from being drawn.
	m_iFlags &= ~HUD_ACTIVE;
	m_fMenuDisplayed = 0;
	Touch_CloseMenu();
}

void CHudMenu::UserCmd_ShowMGUIMenu()
{
	if (gEngfuncs.Cmd_Argc() < 2)
	{
		gEngfuncs.Con_Printf("usage: showmguimenu <menuType>\n");
		return;
	}
	// The argument is taken as a menu type: -1 does nothing, and a type with no route or table row
	// closes the menu.
	ShowMGUIMenu(Q_atoi(gEngfuncs.Cmd_Argv(1)));
}

void CHudMenu::SelectMenuItem(int menu_item)
{
	// Item N is bit N-1 of the slot mask, so a mask of 0x0003 lets only items 1 and 2 through;
	// numbers outside 1..32 are rejected before the shift.
	if (menu_item <= 0 || menu_item > 32 || !(static_cast<unsigned>(m_bitsValidSlots) & (1u << (menu_item - 1))))
		return;
	char command[32];
	Q_snprintf(command, sizeof(command), "menuselect %d\n", menu_item);
	gEngfuncs.pfnClientCmd(command);
	UserCmd_OldStyleMenuClose();
}

void CHudMenu::ShowMGUIMenu(int menuType)
{
	const int team = LocalTeam();
	// A nonzero cl_oldtouchmenus forces the touch path even when the game menu exists.
	const bool oldTouch = gEngfuncs.pfnGetCvarFloat("cl_oldtouchmenus") != 0.0f;
	if (g_pMenu != nullptr && !oldTouch)
	{
		const int alternate = gHUD.m_iGameType == GAME_BMALT ? 1 : 0;
		if (menuType == MENU_CLASS_T || menuType == MENU_CLASS_CT)
		{
			// Class menus get 1 when the player is on any team.
			g_pMenu->ShowMenu(menuType, alternate, team != 0 ? 1 : 0);
			return;
		}
		if (menuType >= MENU_BUY && menuType <= MENU_BUY_ITEM)
		{
			// Types 28 to 34 are the buy menus, which get the team number's low byte.
			g_pMenu->ShowMenu(menuType, alternate, team & 0xFF);
			return;
		}
		if (menuType == MENU_TEAM)
		{
			g_pMenu->ShowMenu(MENU_TEAM, TeamMenuFlags(team), 0);
			return;
		}
	}

	// -1 comes from text menus; returning here keeps the text menu open instead of closing it.
	if (menuType == -1)
		return;
	for (const TouchMenu &menu : kTouchMenus)
	{
		if (menu.type != menuType)
			continue;
		// Team 1 uses the first file; any other team, including none, uses the second when there
		// is one. Team 2 opening the pistol menu runs buy_pistol_ct.cfg.
		gEngfuncs.pfnClientCmd(menu.secondCommand != nullptr && team != 1 ? menu.secondCommand : menu.command);
		m_fMenuDisplayed = 1;
		return;
	}
	// A type that is neither routed to the game menu nor in the table closes the menu.
	UserCmd_OldStyleMenuClose();
}

int CHudMenu::MsgFunc_ShowMenu(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_bitsValidSlots = reader.ReadShort();
	const int displayTime = reader.ReadChar();
	// A display time of 10 at HUD time 100.5 gives a shutoff at 110.5; zero or a negative time
	// never times out.
	m_flShutoffTime = displayTime > 0 ? static_cast<float>(displayTime) + gHUD.m_flTime : -1.0f;
	const int needMore = reader.ReadByte();

	// A zero slot mask is the server closing the menu.
	if (m_bitsValidSlots == 0)
	{
		UserCmd_OldStyleMenuClose();
		return 1;
	}

	const char *text = reader.ReadString();
	// "#RadioA" to "#RadioC" map to types 35 to 37, e.g. "#RadioB" gives 36; text[6] exists
	// because the first six characters matched.
	if (_extended_menus && _extended_menus->value != 0.0f && strncmp(text, "#Radio", 6) == 0 && text[6] >= 'A' &&
		text[6] <= 'C')
	{
		ShowMGUIMenu(MENU_RADIOA + (text[6] - 'A'));
		return 1;
	}

	ShowMGUIMenu(-1);
	if (m_fWaitingForMore)
	{
		const size_t used = strlen(g_szPrelocalisedMenuString);
		// Bounded by the space left after earlier parts.
		Q_strncpy(g_szPrelocalisedMenuString + used, text, sizeof(g_szPrelocalisedMenuString) - used);
	}
	else
	{
		Q_strncpy(g_szPrelocalisedMenuString, text, sizeof(g_szPrelocalisedMenuString));
	}

	if (!needMore)
	{
		// The whole assembled text is localised once, after its last part.
		Q_strncpy(g_szMenuString, CHudTextMessage::BufferedLocaliseTextString(g_szPrelocalisedMenuString),
			sizeof(g_szMenuString));
		// Key names in place of the commands they are bound to, cut to the menu's size too.
		char *converted = nullptr;
		// The converted copy belongs to the caller and is freed after it is copied.
		if (KB_ConvertString(g_szMenuString, &converted) && converted != nullptr)
		{
			Q_strncpy(g_szMenuString, converted, sizeof(g_szMenuString));
			free(converted);
		}
	}

	m_iFlags |= HUD_ACTIVE;
	m_fMenuDisplayed = 1;
	// Kept so the next ShowMenu appends instead of replacing.
	m_fWaitingForMore = needMore;
	return 1;
}

int CHudMenu::MsgFunc_MGUIMenu(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int menuType = reader.ReadByte();
	// A payload of 3 or more bytes carries a slot mask; shorter ones give -1, whose set bits let
	// every item be chosen.
	m_bitsValidSlots = iSize >= 3 ? reader.ReadShort() : -1;
	ShowMGUIMenu(menuType);
	return 1;
}

int CHudMenu::MsgFunc_BuyClose(const char *pszName, int iSize, void *pbuf)
{
	Touch_CloseMenu();
	if (g_pMenu != nullptr)
		g_pMenu->CloseBuyMenu();
	return 1;
}

int CHudMenu::MsgFunc_AllowSpec(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// A missing byte reads as 255, which allows spectating.
	m_bAllowSpec = reader.ReadByte() != 0;
	return 1;
}

int CHudMenu::Draw(float flTime)
{
	if (m_flShutoffTime > 0.0f && m_flShutoffTime <= gHUD.m_flTime)
	{
		UserCmd_OldStyleMenuClose();
		return 1;
	}

	int lines = 0;
	// Line feeds are counted to centre the block vertically.
	for (int i = 0; i < MAX_MENU_STRING && g_szMenuString[i] != '\0'; ++i)
	{
		if (g_szMenuString[i] == '\n')
			++lines;
	}

	// Example: 8 line feeds on a 768-pixel screen start at 384 - 48 - 40 = 296.
	int y = gHUD.m_scrinfo.iHeight / 2 - (lines / 2) * 12 - 40;
	const int right = gHUD.m_scrinfo.iWidth - 20;
	// Each line ends at its line feed, where the text drawing stops too.
	const char *line = g_szMenuString;
	// Steps i past each line feed to the next line start, ending at the terminator or the buffer
	// end; an empty menu draws one empty line.
	for (int i = 0; i < MAX_MENU_STRING - 1;)
	{
		DrawUtils::DrawHudString(20, y, right, line, 255, 255, 255, 0.0f);
		y += 24;
		while (i < MAX_MENU_STRING - 1 && g_szMenuString[i] != '\0' && g_szMenuString[i] != '\n')
			++i;
		if (i >= MAX_MENU_STRING - 1 || g_szMenuString[i] == '\0')
			break;
		++i;
		line = &g_szMenuString[i];
	}
	return 1;
}
