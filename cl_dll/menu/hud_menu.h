// The server's numbered text menus at the left edge of the screen, answered with the
// number keys; where the engine offers its game-menu object the team and buy menus are
// shown by it, otherwise a touch-button configuration is run for the menu.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

#define MAX_MENU_STRING 512

// Menu types of the graphical and touch menus, numbered by the server.
enum
{
	MENU_TEAM = 2,
	MENU_CLASS_T = 26,
	MENU_CLASS_CT = 27,
	MENU_BUY = 28,
	MENU_BUY_PISTOL = 29,
	MENU_BUY_SHOTGUN = 30,
	MENU_BUY_RIFLE = 31,
	MENU_BUY_SUBMACHINEGUN = 32,
	MENU_BUY_MACHINEGUN = 33,
	MENU_BUY_ITEM = 34,
	MENU_RADIOA = 35,
	MENU_RADIOB = 36,
	MENU_RADIOC = 37,
	MENU_RADIOSELECTOR = 38,
	MENU_DEATHMATCH = 39
};

class CHudMenu : public CHudBase
{
public:
	~CHudMenu() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;
	void InitHUDData() override;

	int MsgFunc_ShowMenu(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_MGUIMenu(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BuyClose(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_AllowSpec(const char *pszName, int iSize, void *pbuf);

	void UserCmd_OldStyleMenuOpen();
	void UserCmd_OldStyleMenuClose();
	void UserCmd_ShowMGUIMenu();

	// Sends "menuselect N" and closes the menu when item N may be chosen.
	void SelectMenuItem(int menu_item);
	// The game menu's or the touch form of a menu type; -1 does nothing.
	void ShowMGUIMenu(int menuType);

	int m_fMenuDisplayed = 0;
	bool m_bAllowSpec = true;
	cvar_t *_extended_menus = nullptr;
	int m_bitsValidSlots = 0;
	float m_flShutoffTime = -1.0f;
	int m_fWaitingForMore = 0;
};

// The raw menu text as assembled from one or more messages, and the text drawn.
extern char g_szPrelocalisedMenuString[MAX_MENU_STRING];
extern char g_szMenuString[MAX_MENU_STRING];

// Removes the touch menu's buttons.
void Touch_CloseMenu();
