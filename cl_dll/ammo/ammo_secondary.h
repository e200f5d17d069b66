// Up to four extra counters chosen by the server, with one icon, above the ammunition
// numbers in the lower right corner.
#pragma once

#include "cl_dll/hud_base.h"

#define MAX_SEC_AMMO_VALUES 4

class CHudAmmoSecondary : public CHudBase
{
public:
	~CHudAmmoSecondary() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_SecAmmoVal(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_SecAmmoIcon(const char *pszName, int iSize, void *pbuf);

	int m_HUD_ammoicon = 0;  // HUD sprite index; 0 none chosen, -1 not found
	int m_iAmmoAmounts[MAX_SEC_AMMO_VALUES] = {-1, -1, -1, -1};
	float m_fFade = 0.0f;
};
