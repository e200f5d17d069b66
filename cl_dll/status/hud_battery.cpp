/*
 * Draws the armour icon and number. The Battery message sets the armour value and starts a
 * brightness fade, and ArmorType picks the vest or vest-and-helmet sprite pair. Draw overlays part
 * of the empty picture on the full one according to the armour. VidInit must run before drawing so
 * that the sprites and height exist.
 */
#include "cl_dll/status/hud_battery.h"

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"

namespace {

int __MsgFunc_Battery(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Battery.MsgFunc_Battery(pszName, iSize, pbuf); }
int __MsgFunc_ArmorType(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Battery.MsgFunc_ArmorType(pszName, iSize, pbuf); }

}  // namespace

int CHudBattery::Init()
{
	m_iBat = 0;
	m_fFade = 0.0f;
	m_iFlags = 0;
	m_enArmorType = Vest;
	gEngfuncs.pfnHookUserMsg("Battery", __MsgFunc_Battery);
	gEngfuncs.pfnHookUserMsg("ArmorType", __MsgFunc_ArmorType);
	gHUD.AddHudElem(this);
	return 1;
}

int CHudBattery::VidInit()
{
	static const char *const kEmpty[2] = {"suit_empty", "suithelmet_empty"};
	static const char *const kFull[2] = {"suit_full", "suithelmet_full"};
	for (int t = 0; t < 2; ++t)
	{
		m_hEmpty[t] = CClientSprite::Find(kEmpty[t]);
		m_hFull[t] = CClientSprite::Find(kFull[t]);
	}
	m_fFade = 0.0f;
	m_iHeight = m_hFull[Vest].rect.bottom - m_hFull[Vest].rect.top;
	return 1;
}

int CHudBattery::MsgFunc_Battery(const char *pszName, int iSize, void *pbuf)
{
	m_iFlags |= HUD_ACTIVE;
	// A message too short for its value counts as no armour (-1), resetting fade and kind only on
	// the first such message.
	if (iSize >= 2)
	{
		BufferReader reader(pszName, pbuf, iSize);
		const int battery = reader.ReadShort();
		if (battery != m_iBat)
		{
			// Any change lights the icon up fully and Draw fades it back; a negative value also
			// falls back to the vest sprites.
			m_fFade = 100.0f;
			m_iBat = battery;
			if (battery < 0)
				m_enArmorType = Vest;
		}
	}
	else if (m_iBat != -1)
	{
		m_iBat = -1;
		m_fFade = 100.0f;
		m_enArmorType = Vest;
	}
	return 1;
}

int CHudBattery::MsgFunc_ArmorType(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_enArmorType = reader.ReadByte();
	return 1;
}

int CHudBattery::Draw(float flTime)
{
	if ((gHUD.m_iHideHUDDisplay & HIDEHUD_HEALTH) || !(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << WEAPON_SUIT)))
		return 1;

	const armortype_t t = DrawnArmorType();
	const CClientSprite &empty = m_hEmpty[t];
	const CClientSprite &full = m_hFull[t];

	wrect_t rc = empty.rect;
	// Armour above 100 draws as 100; 75 armour with a 40-pixel height moves the empty part's top
	// down 10 rows.
	const int armor = m_iBat < 100 ? m_iBat : 100;
	rc.top += static_cast<int>(m_iHeight * (100 - armor) * 0.01f);

	int a = 100;
	if (m_fFade != 0.0f)
	{
		// Fade drops 20 points a second and maps to alpha 228 right after a change, down to 100 at
		// rest.
		m_fFade = (m_fFade < 100.0f ? m_fFade : 100.0f) - static_cast<float>(gHUD.m_flTimeDelta * 20.0);
		if (m_fFade < 0.0f)
			m_fFade = 0.0f;
		a = static_cast<int>(m_fFade / 100.0f * 128.0f + 100.0f);
	}
	const HudColor color = HUD_ScaledColor(a);

	const int x = gHUD.m_scrinfo.iWidth / 5;
	const int y = gHUD.m_scrinfo.iHeight - gHUD.m_iFontHeight - gHUD.m_iFontHeight / 2;

	gEngfuncs.pfnSPR_Set(full.spr, color.r, color.g, color.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &full.rect);
	// At 0 armour the offset reaches the bottom and only the full picture is drawn.
	if (rc.top < rc.bottom && rc.left < rc.right)
	{
		gEngfuncs.pfnSPR_Set(empty.spr, color.r, color.g, color.b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x, y + rc.top - empty.rect.top, &rc);
	}

	DrawUtils::DrawHudNumber(x + (empty.rect.right - empty.rect.left), y, DrawUtils::DHN_DRAWZERO | DrawUtils::DHN_3DIGITS,
		m_iBat, color.r, color.g, color.b);
	return 1;
}
