/*
 * Draws the shared HUD panel: a translucent black fill and four 1-pixel orange edges, each offset
 * so that no pixel is covered twice.
 */
#include "cl_dll/hud/hud_panel.h"

#include "cl_dll/cl_dll.h"

void HUD_DrawPanelFrame(int x, int y, int w, int h)
{
	gEngfuncs.pfnFillRGBA(x + 1, y, w - 1, 1, 255, 140, 0, 255);
	gEngfuncs.pfnFillRGBA(x, y, 1, h - 1, 255, 140, 0, 255);
	gEngfuncs.pfnFillRGBA(x + w - 1, y + 1, 1, h - 1, 255, 140, 0, 255);
	gEngfuncs.pfnFillRGBA(x, y + h - 1, w - 1, 1, 255, 140, 0, 255);
}

void HUD_DrawPanel(int x, int y, int w, int h)
{
	gEngfuncs.pfnFillRGBABlend(x, y, w, h, 0, 0, 0, 153);
	HUD_DrawPanelFrame(x, y, w, h);
}
