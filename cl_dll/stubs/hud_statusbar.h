// Stand-in for the status bar until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudStatusBar : public CHudBase
{
public:
	int Init() override;
};
