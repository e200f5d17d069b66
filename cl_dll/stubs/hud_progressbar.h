// Stand-in for the progress bars until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudProgressBar : public CHudBase
{
public:
	int Init() override;
};
