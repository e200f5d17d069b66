// Stand-in for the scenario icons until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudScenario : public CHudBase
{
public:
	int Init() override;
};
