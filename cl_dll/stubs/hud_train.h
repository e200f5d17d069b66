// Stand-in for the train element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudTrain : public CHudBase
{
public:
	int Init() override;
};
