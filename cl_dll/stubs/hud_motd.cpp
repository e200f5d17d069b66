#include "cl_dll/hud.h"

int CHudMOTD::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
