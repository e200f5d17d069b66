#include "cl_dll/hud.h"

int CHudHealth::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
