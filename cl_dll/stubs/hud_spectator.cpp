#include "cl_dll/hud.h"

int CHudSpectator::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

void CHudSpectator::DirectorMessage(int iSize, void *pbuf) {}
