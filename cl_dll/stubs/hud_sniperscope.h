// Stand-in for the sniper scope until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudSniperScope : public CHudBase
{
public:
	int Init() override;
};
