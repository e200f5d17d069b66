// Stand-in for the night vision until it is built: it joins the HUD list and draws
// nothing. Night vision is on while its flags (CHudBase::m_iFlags) are non-zero; they
// stay 0 here.
#pragma once

#include "cl_dll/hud_base.h"

class CHudNVG : public CHudBase
{
public:
	int Init() override;
};
