// Two small round elements: the round clock at the bottom centre in HUD digits, blinking
// dark red in the last 20 seconds, and the progress bar the server fills over a time
// (planting, defusing) or step by step with a title ("BotProgress").
#pragma once

#include "cl_dll/hud_base.h"

class CHudTimer : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_RoundTime(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ShowTimer(const char *pszName, int iSize, void *pbuf);

	int m_right = 0;  // x where the drawn clock ends
	int m_HUD_timer = -1;
	int m_iTime = 0;  // round length, seconds
	float m_fStartTime = 0.0f;
	bool m_bPanicColorChange = false;
	float m_flPanicTime = 0.0f;
};

class CHudProgressBar : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_BarTime(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BarTime2(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_BotProgress(const char *pszName, int iSize, void *pbuf);

	int m_iDuration = 0;
	float m_fPercent = 0.0f;
	float m_fStartTime = 0.0f;
	char m_szHeader[256] = {};
	const char *m_szLocalizedHeader = nullptr;  // a localised text or m_szHeader
};
