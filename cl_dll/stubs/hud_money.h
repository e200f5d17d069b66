// Stand-in for the money element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudMoney : public CHudBase
{
public:
	int Init() override;
};
