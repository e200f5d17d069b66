// Stand-in for the radio element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudRadio : public CHudBase
{
public:
	int Init() override;
};
