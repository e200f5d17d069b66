#include "cl_dll/hud.h"

int CHudRadio::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
