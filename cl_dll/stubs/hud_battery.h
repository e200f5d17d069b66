// Stand-in for the armour element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudBattery : public CHudBase
{
public:
	int Init() override;
};
