// Stand-in for the scoreboard until it is built: it joins the HUD list and draws nothing.
// It keeps the local player's number and refreshes the engine's player records, as the
// other elements expect of it; a death changes nothing here yet.
#pragma once

#include "cl_dll/hud_base.h"

class CHudScoreboard : public CHudBase
{
public:
	int Init() override;
	int Draw(float flTime) override;
	// Whether the scoreboard is drawn now; the input code sets the score button while it is.
	bool ShouldDrawScoreboard() { return m_bForceDraw; }

	// A death for the board's highlight; nothing yet.
	void DeathMsg(int killer, int victim) {}
	// Entry 0 of g_PlayerInfoList cleared, entries 1 to 63 asked of the engine.
	void GetAllPlayersInfo();

	bool m_bForceDraw = false;  // the scoreboard is forced open

	int m_iPlayerNum = 0;
	int m_iDrawCount = 0;  // lets the HUD's own tests see that it was asked to draw
};
