/*
 * Drives one progress bar from three messages. "BarTime" and "BarTime2" start a timed bar of
 * m_iDuration seconds, which Draw fills from the time elapsed since m_fStartTime, just below two
 * thirds of the screen height. "BotProgress" sets a header and a fraction read from the message,
 * and Draw shows the header at the screen centre with a taller bar under it; a header takes
 * precedence over a timed bar, as Draw checks it first. Draw hides the bar when the fraction
 * leaves 0..1 or when there is neither a header nor a duration.
 */
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_panel.h"
#include "cl_dll/hud/hud_timer.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/parsemsg.h"
#include "public/crtlib.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_BarTime(const char *pszName, int iSize, void *pbuf) { return gHUD.m_ProgressBar.MsgFunc_BarTime(pszName, iSize, pbuf); }
int __MsgFunc_BarTime2(const char *pszName, int iSize, void *pbuf) { return gHUD.m_ProgressBar.MsgFunc_BarTime2(pszName, iSize, pbuf); }
int __MsgFunc_BotProgress(const char *pszName, int iSize, void *pbuf) { return gHUD.m_ProgressBar.MsgFunc_BotProgress(pszName, iSize, pbuf); }

}  // namespace

int CHudProgressBar::Init()
{
	gEngfuncs.pfnHookUserMsg("BarTime", __MsgFunc_BarTime);
	gEngfuncs.pfnHookUserMsg("BarTime2", __MsgFunc_BarTime2);
	gEngfuncs.pfnHookUserMsg("BotProgress", __MsgFunc_BotProgress);
	Reset();
	gHUD.AddHudElem(this);
	return 1;
}

int CHudProgressBar::VidInit()
{
	return 1;
}

void CHudProgressBar::Reset()
{
	m_fPercent = 0.0f;
	m_fStartTime = 0.0f;
	m_iFlags = 0;
	m_szHeader[0] = '\0';
	m_szLocalizedHeader = nullptr;
}

int CHudProgressBar::MsgFunc_BarTime(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_iDuration = reader.ReadShort();
	m_fPercent = 0.0f;
	m_iFlags = HUD_ACTIVE;
	m_fStartTime = gHUD.m_flTime;
	return 1;
}

int CHudProgressBar::MsgFunc_BarTime2(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_iDuration = reader.ReadShort();
	const int start = reader.ReadShort();
	// Stored as it comes; the first frame replaces it with the elapsed fraction.
	m_fPercent = m_iDuration * start / 100.0f;
	m_iFlags = HUD_ACTIVE;
	m_fStartTime = gHUD.m_flTime;
	return 1;
}

int CHudProgressBar::MsgFunc_BotProgress(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_iDuration = 0;
	m_iFlags = HUD_ACTIVE;
	const int kind = reader.ReadByte();
	// Kind 0 updates the bar, kind 1 empties it and any other kind hides it and drops the header.
	if (kind == 0)
	{
		const float progress = reader.ReadByte() / 100.0f;
		// The fraction only rises, so a smaller value never moves the bar back.
		if (progress > m_fPercent)
			m_fPercent = progress;
		Q_strncpy(m_szHeader, reader.ReadString(), sizeof(m_szHeader));
		// A leading '#' marks a key to look up with Localize; other text is shown as it is.
		m_szLocalizedHeader = m_szHeader[0] == '#' ? Localize(m_szHeader + 1) : m_szHeader;
	}
	else if (kind == 1)
	{
		m_fPercent = 0.0f;
	}
	else
	{
		m_fPercent = 0.0f;
		m_szHeader[0] = '\0';
		m_szLocalizedHeader = nullptr;
		m_iFlags = 0;
	}
	return 1;
}

int CHudProgressBar::Draw(float flTime)
{
	// This check sees the fraction from the previous frame, so a timed bar hides one frame after
	// it passes 1.
	if (m_fPercent < 0.0f || m_fPercent > 1.0f)
	{
		m_iFlags = 0;
		m_fPercent = 0.0f;
		return 1;
	}

	const int W = gHUD.m_scrinfo.iWidth, H = gHUD.m_scrinfo.iHeight;
	if (m_szLocalizedHeader != nullptr && m_szLocalizedHeader[0] != '\0')
	{
		const HudColor c = HUD_ScaledColor();
		const int charH = gHUD.m_scrinfo.iCharHeight;
		DrawUtils::DrawHudString(W / 4, H / 2, W, m_szLocalizedHeader, c.r, c.g, c.b);
		HUD_DrawPanel(W / 4, H / 2 + charH, W / 2, H / 30);
		// The fill is inset 2 pixels inside the panel; with W = 800 the panel is 400 wide and a
		// full bar fills 396.
		gEngfuncs.pfnFillRGBA(W / 4 + 2, H / 2 + charH + 2, Q_TruncateToInt((W / 2 - 4) * m_fPercent), H / 30 - 4, 255,
			140, 0, 255);
	}
	else if (m_iDuration != 0)
	{
		// For example a 5-second bar started at time 10 stands at 0.5 at time 12.5.
		m_fPercent = (flTime - m_fStartTime) / m_iDuration;
		HUD_DrawPanel(W / 4, 2 * H / 3, W / 2, 10);
		gEngfuncs.pfnFillRGBA(W / 4 + 2, 2 * H / 3 + 2, Q_TruncateToInt((W / 2 - 4) * m_fPercent), 6, 255, 140, 0, 255);
	}
	else
	{
		m_iFlags = 0;
		m_fPercent = 0.0f;
	}
	return 1;
}
