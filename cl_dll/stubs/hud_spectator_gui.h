// Stand-in for the spectator bars until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudSpectatorGui : public CHudBase
{
public:
	int Init() override;

	bool m_bBombPlanted = false;  // the radar's bomb message clears it
};
