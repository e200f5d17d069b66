// Stand-in for the message-of-the-day box until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudMOTD : public CHudBase
{
public:
	int Init() override;
};
