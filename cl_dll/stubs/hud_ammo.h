// Stand-in for the weapon-list, ammunition and crosshair element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudAmmo : public CHudBase
{
public:
	int Init() override;
};
