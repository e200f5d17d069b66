// Stand-in for the death notices until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudDeathNotice : public CHudBase
{
public:
	int Init() override;
};
