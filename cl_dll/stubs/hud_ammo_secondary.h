// Stand-in for the secondary ammunition display until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudAmmoSecondary : public CHudBase
{
public:
	int Init() override;
};
