// The spectator's frame: dark bars at the top and bottom, the match status (map, round
// clock, team scores) in the top one, the watched player's name and health in the bottom
// one, and a touch menu whose buttons the engine's touch layer runs and this element draws.
#pragma once

#include <cstdint>

#include "cl_dll/hud_base.h"
#include "engine/basetypes.h"

// m_menuFlags bits.
enum
{
	SPEC_MENU_OPEN = 1,
	SPEC_MENU_OPTIONS = 2,
	SPEC_MENU_SETTINGS = 4,
	SPEC_MENU_CAMERA = 8
};

class CHudSpectatorGui : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;
	void InitHUDData() override;
	void Shutdown() override;

	void UserCmd_ToggleSpectatorMenu();
	void UserCmd_ToggleSpectatorMenuOptions();
	void UserCmd_ToggleSpectatorMenuOptionsSettings();
	void UserCmd_ToggleSpectatorMenuSpectateOptions();

	int MsgFunc_SpecHealth(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_SpecHealth2(const char *pszName, int iSize, void *pbuf);

	void CalcAllNeededData();
	int DrawButtonWithText(int x, int y, int wide, int tall, const char *sz, int r, int g, int b, bool highlight);
	void DrawIconOnButton(int x, int y, int wide, int tall, int texture, int align);

	struct Labels
	{
		int16_t m_iTerrorists;
		int16_t m_iCounterTerrorists;
		char m_szTimer[64];
		char m_szMap[64];
		char m_szNameAndHealth[80];
	};

	bool m_bBombPlanted = false;  // only ever cleared: the bar's clock always shows
	Labels label = {};
	int m_hTimerTexture = 0, m_hChecked = 0, m_hArrowDown = 0, m_hArrowUp = 0, m_hArrowLeft = 0, m_hArrowRight = 0;
	byte m_menuFlags = 0;

private:
	void DrawStatus(int barHeight);
	void DrawMenu();
	void DrawNameBar();
};
