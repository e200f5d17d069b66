// Stand-in for the HUD menus until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudMenu : public CHudBase
{
public:
	int Init() override;
};
