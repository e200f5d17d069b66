// Stand-in for the status icons until it is built: it joins the HUD list and draws nothing.
#pragma once

#include "cl_dll/hud_base.h"

class CHudStatusIcons : public CHudBase
{
public:
	int Init() override;

	void EnableIcon(const char *pszIconName, unsigned char red, unsigned char green, unsigned char blue);
	void DisableIcon(const char *pszIconName);
};
