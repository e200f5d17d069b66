/*
 * Shows the flashlight state. The Flashlight and FlashBat messages set on/off and the charge. Draw
 * puts the empty icon at the top right, adds the beam beside it while the light is on, and lays
 * the charged share of the full icon over it.
 */
#include "cl_dll/status/hud_flashlight.h"

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"

namespace {

int __MsgFunc_Flashlight(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Flash.MsgFunc_Flashlight(pszName, iSize, pbuf); }
int __MsgFunc_FlashBat(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Flash.MsgFunc_FlashBat(pszName, iSize, pbuf); }

void DrawWhole(const CClientSprite &sprite, int x, int y, const HudColor &color)
{
	gEngfuncs.pfnSPR_Set(sprite.spr, color.r, color.g, color.b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &sprite.rect);
}

}  // namespace

int CHudFlashlight::Init()
{
	m_fFade = 0.0f;
	m_fOn = 0;
	gEngfuncs.pfnHookUserMsg("Flashlight", __MsgFunc_Flashlight);
	gEngfuncs.pfnHookUserMsg("FlashBat", __MsgFunc_FlashBat);
	m_iFlags |= HUD_ACTIVE;
	gHUD.AddHudElem(this);
	return 1;
}

int CHudFlashlight::VidInit()
{
	m_hSprite1 = CClientSprite::Find("flash_empty");
	m_hSprite2 = CClientSprite::Find("flash_full");
	m_hBeam = CClientSprite::Find("flash_beam");
	m_iWidth = m_hSprite1.rect.right - m_hSprite1.rect.left;
	return 1;
}

void CHudFlashlight::Reset()
{
	m_fFade = 0.0f;
	m_fOn = 0;
}

void CHudFlashlight::SetCharge(int charge)
{
	m_iBat = charge;
	m_flBat = static_cast<float>(charge) / 100.0f;
}

int CHudFlashlight::MsgFunc_Flashlight(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_fOn = reader.ReadByte();
	SetCharge(reader.ReadByte());
	return 1;
}

int CHudFlashlight::MsgFunc_FlashBat(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	SetCharge(reader.ReadByte());
	return 1;
}

int CHudFlashlight::Draw(float flTime)
{
	// Hidden without the suit or while observing in mode 4.
	if ((gHUD.m_iHideHUDDisplay & (HIDEHUD_FLASHLIGHT | HIDEHUD_ALL)) ||
		!(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << WEAPON_SUIT)) || g_iUser1 == 4)
		return 1;

	// Brighter while on; below 20% charge the colour turns red at the same brightness.
	const int a = m_fOn ? 225 : 100;
	HudColor color;
	if (m_flBat < 0.2f)
		color = {255 * a / 255, 16 * a / 255, 16 * a / 255};
	else
		color = HUD_ScaledColor(a);

	const int W = gHUD.m_scrinfo.iWidth;
	const int y = (m_hSprite1.rect.bottom - m_hSprite1.rect.top) / 2;
	// Leaves half an icon's width at the right edge, where the beam is drawn.
	const int x = W - m_iWidth - m_iWidth / 2;

	DrawWhole(m_hSprite1, x, y, color);
	if (m_fOn)
		DrawWhole(m_hBeam, W - m_iWidth / 2, y, color);

	// The charge is the right-hand part of the full picture.
	const int offset = static_cast<int>((1.0f - m_flBat) * static_cast<float>(m_iWidth));
	if (offset < m_iWidth)
	{
		wrect_t rc = m_hSprite2.rect;
		rc.left += offset;
		gEngfuncs.pfnSPR_Set(m_hSprite2.spr, color.r, color.g, color.b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x + offset, y, &rc);
	}
	return 1;
}
