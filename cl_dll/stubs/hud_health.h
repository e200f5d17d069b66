// Stand-in for the health element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudHealth : public CHudBase
{
public:
	int Init() override;

	int m_iHealth = 100;
	int m_iPlayerLastPointedAt = 0;
};

// Whether the local player is dead.
bool CL_IsDead();
