// Stand-in for the spectator controller until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudSpectator : public CHudBase
{
public:
	int Init() override;

	void DirectorMessage(int iSize, void *pbuf);
	// Reactions to the movement buttons while observing, given as their button bit.
	int HandleButtonsDown(int ButtonPressed) { return 0; }
	int HandleButtonsUp(int ButtonPressed) { return 0; }
};
