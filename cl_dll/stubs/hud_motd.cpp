/*
 * Joins the HUD list, and Reset hides the box while leaving its scroll position as it was.
 */
#include "cl_dll/hud.h"

int CHudMOTD::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

void CHudMOTD::Reset()
{
	m_bShow = false;
}
