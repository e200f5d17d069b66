/*
 * Shows the local player's account at the bottom right as a dollar sprite followed by HUD digits,
 * at least five of them. A "Money" message clamps the amount to 0..kMaxMoney, keeps the change in
 * m_iDelta, copies the amount into the bmcl_currentmoney cvar when it exists and sets m_fFade to
 * five seconds. Draw spends that fade frame by frame as k, running from 0 to 1, which tints the
 * count and, through DrawChange, draws the signed change one and a half sprite heights above it. A
 * "BlinkAcct" message sets a number of red blinks, and while any remain they replace the change
 * display.
 */
#include "cl_dll/hud/hud_money.h"

#include <cstdlib>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"

namespace {

int __MsgFunc_Money(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Money.MsgFunc_Money(pszName, iSize, pbuf); }
int __MsgFunc_BlinkAcct(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Money.MsgFunc_BlinkAcct(pszName, iSize, pbuf); }

constexpr int kMaxMoney = 999999;

// Counts decimal digits, with 0 counting as one; for example 12345 gives 5 and 999999 gives 6.
int DecimalDigits(int n)
{
	int digits = 1;
	for (; n > 9; n /= 10)
		++digits;
	return digits;
}

int Width(const wrect_t &rc)
{
	return rc.right - rc.left;
}

}  // namespace

int CHudMoney::Init()
{
	gEngfuncs.pfnHookUserMsg("Money", __MsgFunc_Money);
	gEngfuncs.pfnHookUserMsg("BlinkAcct", __MsgFunc_BlinkAcct);
	gHUD.AddHudElem(this);
	m_fFade = 0.0f;
	m_iFlags = 0;
	return 1;
}

int CHudMoney::VidInit()
{
	m_hDollar = CClientSprite::Find("dollar");
	m_hMinus = CClientSprite::Find("minus");
	m_hPlus = CClientSprite::Find("plus");
	return 1;
}

int CHudMoney::MsgFunc_Money(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	int amount = reader.ReadLong();
	// A failed read counts as an empty account rather than leaving the old value.
	if (reader.Bad())
		amount = 0;
	// For example -5 becomes 0 and 1500000 becomes 999999; the delta below is taken between
	// clamped values.
	amount = amount < 0 ? 0 : (amount > kMaxMoney ? kMaxMoney : amount);
	const int old = m_iMoneyCount;
	m_iMoneyCount = amount;
	if (gHUD.bmcl_currentmoney != nullptr && gHUD.bmcl_currentmoney->name != nullptr)
		gEngfuncs.Cvar_SetValue(gHUD.bmcl_currentmoney->name, static_cast<float>(amount));
	m_iFlags |= HUD_ACTIVE;
	m_fFade = 5.0f;
	m_iDelta = amount - old;
	return 1;
}

int CHudMoney::MsgFunc_BlinkAcct(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_iBlinkAmt = reader.ReadByte();
	m_fBlinkTime = 0.0f;
	return 1;
}

void CHudMoney::DrawChange(int x0, int y, float k)
{
	// At k = 0.5, a2 is 127 and f is about 0.5, so a gain is drawn in green 79.
	const int a2 = static_cast<int>(255.0f - 255.0f * k);
	const float f = a2 / 255.0f;
	const int amount = abs(m_iDelta);
	const int digits = DecimalDigits(amount) > 5 ? DecimalDigits(amount) : 5;
	// Extra digits beyond five shift the start left by one font width each, so the right edge
	// stays in place.
	const int x2 = x0 - (digits - 5) * gHUD.m_iFontWidth;
	const int y2 = static_cast<int>(y - 1.5f * (m_hDollar.rect.bottom - m_hDollar.rect.top));
	const bool gain = m_iDelta > 0;
	const CClientSprite &sign = gain ? m_hPlus : m_hMinus;
	const int r = gain ? 0 : static_cast<int>(255.0f * f);
	const int g = gain ? static_cast<int>(160.0f * f) : static_cast<int>(16.0f * f);
	const int b = gain ? 0 : static_cast<int>(16.0f * f);
	const int W = Width(m_hDollar.rect);

	gEngfuncs.pfnSPR_Set(sign.spr, r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x2, y2, &sign.rect);
	DrawUtils::DrawHudNumber2(x2 + W, y2, false, digits, amount, r, g, b);
	gEngfuncs.pfnFillRGBA(x2 + W / 4, static_cast<int>(y2 + gHUD.m_iFontHeight / 4.0f), 2, 2, r, g, b, a2);
}

int CHudMoney::Draw(float flTime)
{
	if ((gHUD.m_iHideHUDDisplay & (4 | 32)) || !(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << 31)) ||
		g_iUser1 == 4)
		return 1;

	float k;
	// When the fade runs out the delta is cleared, which ends the change line, and k stays at 1.
	m_fFade -= static_cast<float>(gHUD.m_flTimeDelta);
	if (m_fFade < 0.0f)
	{
		m_fFade = 0.0f;
		m_iDelta = 0;
		k = 1.0f;
	}
	else
	{
		k = (5.0f - m_fFade) / 5.0f;
	}

	const int W = Width(m_hDollar.rect);
	const int x0 = gHUD.m_scrinfo.iWidth - 7 * W;
	const int y = gHUD.m_scrinfo.iHeight - 3 * gHUD.m_iFontHeight;
	const HudColor hud = HUD_ScaledColor();
	HudColor c = hud;
	if (m_iBlinkAmt > 0)
	{
		// Each blink lasts one second and is red only in its second half; for example BlinkAcct
		// with 3 gives three red flashes over about three seconds.
		m_fBlinkTime += static_cast<float>(gHUD.m_flTimeDelta);
		if (m_fBlinkTime > 0.5f)
			c = {255, 16, 16};
		if (m_fBlinkTime > 1.0f)
		{
			m_fBlinkTime = 0.0f;
			--m_iBlinkAmt;
		}
	}
	else if (m_iDelta != 0)
	{
		DrawChange(x0, y, k);
		if (m_iDelta > 0)
			c = {static_cast<int>(hud.r * k), 160, 0};
		else
			c = {255, static_cast<int>((hud.g - 16) * k + 16), static_cast<int>(16 - 16 * k)};
	}

	// At k = 0 the alpha is 255, falling to 100 when the fade ends.
	const int alpha = static_cast<int>(255.0f - 155.0f * k);
	// The sprite is drawn additively, so the fade is applied by darkening the colour itself; alpha
	// 177 turns 255 into 177.
	c = {c.r * alpha / 255, c.g * alpha / 255, c.b * alpha / 255};
	const int digits = DecimalDigits(m_iMoneyCount) > 5 ? DecimalDigits(m_iMoneyCount) : 5;
	const int x = x0 - (digits - 5) * gHUD.m_iFontWidth;
	gEngfuncs.pfnSPR_Set(m_hDollar.spr, c.r, c.g, c.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &m_hDollar.rect);
	DrawUtils::DrawHudNumber2(x + W, y, false, digits, m_iMoneyCount, c.r, c.g, c.b);
	gEngfuncs.pfnFillRGBA(x + W / 4, y + gHUD.m_iFontHeight / 4, 2, 2, c.r, c.g, c.b, alpha);
	return 1;
}
