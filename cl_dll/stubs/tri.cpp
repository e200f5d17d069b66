// Stand-in for the triangle passes until they are built; the normal pass already draws a
// spectator's overview map.
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"

void HUD_DrawNormalTriangles(void)
{
	gHUD.m_Spectator.DrawOverview();
}

void HUD_DrawTransparentTriangles(void) {}
