// Stand-in for the scoreboard until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudScoreboard : public CHudBase
{
public:
	int Init() override;
	int Draw(float flTime) override;
	// Whether the scoreboard is drawn now; the input code sets the score button while it is.
	bool ShouldDrawScoreboard() { return m_bForceDraw; }

	bool m_bForceDraw = false;  // the scoreboard is forced open

	int m_iPlayerNum = 0;
	int m_iDrawCount = 0;  // lets the HUD's own tests see that it was asked to draw
};
