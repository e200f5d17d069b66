#include "cl_dll/hud.h"

int CHudScoreboard::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}

int CHudScoreboard::Draw(float flTime)
{
	++m_iDrawCount;
	return 1;
}
