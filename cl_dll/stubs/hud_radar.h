// Stand-in for the radar until it is built: it joins the HUD list and draws nothing. Its
// background sprite stays empty, so the weapon selection starts at the left edge.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"

class CHudRadar : public CHudBase
{
public:
	int Init() override;

	CClientSprite m_hRadar;
};
