// Stand-in for the spectator controller until it is built: it joins the HUD list, draws
// nothing and registers its inset mode, so that m_pip is never null. Deaths leave no
// marker on an overview map yet.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cvar.h"

class CHudSpectator : public CHudBase
{
public:
	int Init() override;

	void DirectorMessage(int iSize, void *pbuf);
	// A death for the overview map's markers; nothing yet.
	void DeathMessage(int victim) {}
	// Reactions to the movement buttons while observing, given as their button bit.
	int HandleButtonsDown(int ButtonPressed) { return 0; }
	int HandleButtonsUp(int ButtonPressed) { return 0; }

	cvar_t *m_pip;  // spec_pip_internal, the inset mode (3: in-eye)
	CHudSpectator();
};
