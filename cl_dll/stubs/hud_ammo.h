// Stand-in for the weapon-list, ammunition and crosshair element until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

// The weapon chosen on the HUD for the next user command, 0 for none.
extern int g_weaponselect;

class CHudAmmo : public CHudBase
{
public:
	int Init() override;
};
