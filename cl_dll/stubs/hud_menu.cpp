/*
 * Init only adds the menu element to the HUD list, so nothing is drawn.
 */
#include "cl_dll/hud.h"

int CHudMenu::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
