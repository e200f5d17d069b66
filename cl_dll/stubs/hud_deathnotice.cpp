/*
 * Init only adds the element to the HUD list, so nothing is drawn.
 */
#include "cl_dll/hud.h"

int CHudDeathNotice::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
