/*
 * Shows the round clock. RoundTime stores the round length and the moment it arrived, and Draw
 * derives the remaining seconds from those two each frame, so no message per second is needed.
 * ShowTimer only activates the element. Draw lays out the stopwatch sprite, the minutes, a two-dot
 * separator and the seconds in HUD digits, and records where the digits end in m_right.
 */
#include "cl_dll/hud/hud_timer.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_RoundTime(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Timer.MsgFunc_RoundTime(pszName, iSize, pbuf); }
int __MsgFunc_ShowTimer(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Timer.MsgFunc_ShowTimer(pszName, iSize, pbuf); }

}  // namespace

int CHudTimer::Init()
{
	gEngfuncs.pfnHookUserMsg("RoundTime", __MsgFunc_RoundTime);
	gEngfuncs.pfnHookUserMsg("ShowTimer", __MsgFunc_ShowTimer);
	// Starts inactive; the first RoundTime or ShowTimer message turns it on.
	m_iFlags = 0;
	m_bPanicColorChange = false;
	gHUD.AddHudElem(this);
	return 1;
}

int CHudTimer::VidInit()
{
	m_HUD_timer = gHUD.GetSpriteIndex("stopwatch");
	return 1;
}

int CHudTimer::MsgFunc_RoundTime(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// A signed short of seconds. The start stamp beside it lets Draw count down locally.
	m_iTime = reader.ReadShort();
	m_iFlags = HUD_ACTIVE;
	m_fStartTime = gHUD.m_flTime;
	return 1;
}

int CHudTimer::MsgFunc_ShowTimer(const char *pszName, int iSize, void *pbuf)
{
	m_iFlags = HUD_ACTIVE;
	return 1;
}

int CHudTimer::Draw(float flTime)
{
	// Nothing is drawn when either of two hide bits is set, when bit 31 of the weapon bits is
	// clear, or in the in-eye observer mode.
	if ((gHUD.m_iHideHUDDisplay & (0x04 | 0x10)) || !(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << 31)) ||
		g_iUser1 == 4)
		return 1;

	// For example, 95 seconds left gives 1:35. Five seconds past the end gives minutes 0 and
	// seconds −5, clamped to 0:00.
	const int t = Q_TruncateToInt(m_iTime + m_fStartTime - gHUD.m_flTime);
	int minutes = t / 60;
	if (minutes < 0)
		minutes = 0;
	int seconds = t - 60 * minutes;
	if (seconds < 0)
		seconds = 0;

	HudColor c = HUD_ScaledColor(100);
	if (minutes * 60 + seconds <= 20)
	{
		// The blink quickens from 0.6 s at 20 seconds left to 0.1 s at the end.
		m_flPanicTime += static_cast<float>(gHUD.m_flTimeDelta);
		if (m_flPanicTime > seconds / 40.0f + 0.1f)
		{
			m_flPanicTime = 0.0f;
			m_bPanicColorChange = !m_bPanicColorChange;
		}
		if (!m_bPanicColorChange)
			c = {100, 6, 6};
	}

	const wrect_t &icon = gHUD.GetSpriteRect(m_HUD_timer);
	const int iw = icon.right - icon.left;
	const wrect_t &digit = gHUD.GetSpriteRect(gHUD.m_HUD_number_0);
	const int dw = digit.right - digit.left;
	const int fontH = gHUD.m_iFontHeight;
	const int y = static_cast<int>(gHUD.m_scrinfo.iHeight - 1.5f * fontH);
	// The clock is centred on the width of the icon plus four and a half digits. At 600 seconds or
	// more the minutes take two digits from the icon's edge; otherwise one digit starts a digit
	// width in.
	const int x = (gHUD.m_scrinfo.iWidth - (dw / 2 + iw + 4 * dw)) / 2;

	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_timer), c.r, c.g, c.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &icon);

	const int e = t >= 600 ? DrawUtils::DrawHudNumber2(x + iw, y, true, 2, minutes, c.r, c.g, c.b)
						   : DrawUtils::DrawHudNumber2(x + iw + dw, y, false, 1, minutes, c.r, c.g, c.b);
	// Two 2x2 dots, a quarter and three quarters down the font height and a quarter digit past the
	// minutes, form the colon.
	gEngfuncs.pfnFillRGBA(e + dw / 4, y + fontH / 4, 2, 2, c.r, c.g, c.b, 100);
	gEngfuncs.pfnFillRGBA(e + dw / 4, y + fontH - fontH / 4, 2, 2, c.r, c.g, c.b, 100);
	m_right = DrawUtils::DrawHudNumber2(e + dw / 2, y, true, 2, seconds, c.r, c.g, c.b);
	return 1;
}
