/*
 * Adds health to the HUD list, and CL_IsDead counts health at or below zero as dead.
 */
#include "cl_dll/hud.h"

bool CL_IsDead()
{
	return gHUD.m_Health.m_iHealth <= 0;
}

int CHudHealth::Init()
{
	gHUD.AddHudElem(this);
	return 1;
}
