/*
 * Init only adds the element to the HUD list, so its flags stay 0.
 */
#include "cl_dll/hud.h"

int CHudNVG::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
