// Stand-in for the radar until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudRadar : public CHudBase
{
public:
	int Init() override;
};
