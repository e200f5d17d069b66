// The local player's account in the lower right: a dollar sign and HUD digits, a
// five-second change line above it, and red blinks on the server's request.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"

class CHudMoney : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_Money(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BlinkAcct(const char *pszName, int iSize, void *pbuf);

	int m_iMoneyCount = 0;  // 0 to 999999
	int m_iDelta = 0;       // last change shown; 0 when none
	int m_iBlinkAmt = 0;
	float m_fBlinkTime = 0.0f;
	float m_fFade = 0.0f;  // seconds of highlight left
	CClientSprite m_hDollar, m_hPlus, m_hMinus;

private:
	void DrawChange(int x0, int y, float k);
};
