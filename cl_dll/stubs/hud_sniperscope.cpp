#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"

int CHudSniperScope::Init()
{
	// Only the extended engine can draw it.
	if (g_iQorv)
		gHUD.AddHudElem(this);
	return 1;
}
