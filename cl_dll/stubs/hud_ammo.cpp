#include "cl_dll/hud.h"

int CHudAmmo::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
