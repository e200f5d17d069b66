// Stand-in for the round timer until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudTimer : public CHudBase
{
public:
	int Init() override;
};
