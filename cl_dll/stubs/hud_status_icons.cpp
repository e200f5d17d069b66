/*
 * Joins the HUD list, and enabling or disabling an icon changes nothing.
 */
#include "cl_dll/hud.h"

int CHudStatusIcons::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

void CHudStatusIcons::EnableIcon(const char *pszIconName, unsigned char red, unsigned char green, unsigned char blue) {}

void CHudStatusIcons::DisableIcon(const char *pszIconName) {}
