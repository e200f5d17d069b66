// The radiation counter: draws nothing, plays random clicks whose rate follows the
// distance to the radiation source.
#pragma once

#include "cl_dll/hud_base.h"

class CHudGeiger : public CHudBase
{
public:
	~CHudGeiger() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_Geiger(const char *pszName, int iSize, void *pbuf);

	int m_iGeigerRange = 0;  // 4 x the received byte
};
