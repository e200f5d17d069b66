// Stand-in for the flashlight element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudFlashlight : public CHudBase
{
public:
	int Init() override;
};
