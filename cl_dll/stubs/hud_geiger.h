// Stand-in for the radiation counter until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudGeiger : public CHudBase
{
public:
	int Init() override;
};
