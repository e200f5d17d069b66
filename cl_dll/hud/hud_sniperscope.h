// The scope overlay while the view is zoomed in to 40 degrees or less: four quarter arcs
// in a centred square, black bars beside it and thin cross lines, in true screen pixels.
// Only the extended engine can draw it.
#pragma once

#include "cl_dll/hud_base.h"

class CHudSniperScope : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Shutdown() override;

	float left = 0.0f, right = 0.0f;  // the sight square's edges
	float centerx = 0.0f, centery = 0.0f;
	int m_iScopeArc[4] = {};  // top-left, top-right, bottom-right, bottom-left
};
