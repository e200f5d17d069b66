// Stand-in for the night vision until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudNVG : public CHudBase
{
public:
	int Init() override;
};
