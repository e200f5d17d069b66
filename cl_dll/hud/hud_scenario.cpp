/*
 * Shows the objective sprite named by the Scenario message beside the round timer, with an
 * optional flash. The message either hides the element (first byte zero) or supplies the sprite
 * name, flash brightness, flash period and first-flash delay, the last two in hundredths of a
 * second, so 150 means 1.5 s. Draw fades the brightness toward 100 between flashes and places the
 * sprite from the timer's right edge and the font size.
 */
#include "cl_dll/hud/hud_scenario.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"

namespace {

int __MsgFunc_Scenario(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Scenario.MsgFunc_Scenario(pszName, iSize, pbuf); }

}  // namespace

int CHudScenario::Init()
{
	gEngfuncs.pfnHookUserMsg("Scenario", __MsgFunc_Scenario);
	m_iFlags = 0;
	gHUD.AddHudElem(this);
	return 0;
}

int CHudScenario::VidInit()
{
	return 0;
}

void CHudScenario::Reset()
{
	m_sprite.spr = 0;
}

int CHudScenario::MsgFunc_Scenario(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int active = reader.ReadByte();
	if (active == 0)
	{
		m_iFlags = 0;
		return 1;
	}
	m_iFlags = HUD_ACTIVE;
	m_sprite = CClientSprite::Find(reader.ReadString());
	m_iFlashAlpha = reader.ReadByte();
	m_fFlashRate = reader.ReadShort() * 0.01f;
	m_fNextFlash = gHUD.m_flTime + reader.ReadShort() * 0.01f;
	return 1;
}

int CHudScenario::Draw(float flTime)
{
	if ((gHUD.m_iHideHUDDisplay & 8) || g_iUser1 != 0 || gEngfuncs.IsSpectateOnly() || m_sprite.spr == 0 ||
		!(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << 31)))
		return 1;

	int a = m_iAlpha;
	if (m_fFlashRate != 0.0f && flTime > m_fNextFlash)
	{
		a = m_iFlashAlpha;
		m_fNextFlash = flTime + m_fFlashRate;
	}
	// Each frame takes 20 off until the floor of 100: a flash of 200 runs 180, 160, 140, 120, 100
	// and then holds.
	m_iAlpha = a > 100 ? a - 20 : 100;

	const HudColor c = HUD_ScaledColor(m_iAlpha);
	const int spriteH = m_sprite.rect.bottom - m_sprite.rect.top;
	const int x = static_cast<int>(1.5f * gHUD.m_iFontWidth) + gHUD.m_Timer.m_right;
	const int y =
		static_cast<int>(gHUD.m_scrinfo.iHeight - 1.5f * gHUD.m_iFontHeight) - (spriteH - gHUD.m_iFontHeight) / 2;
	gEngfuncs.pfnSPR_Set(m_sprite.spr, c.r, c.g, c.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &m_sprite.rect);
	return 1;
}
