// What the weapon element draws every frame: the crosshairs, the selection, the pickup
// history and the ammunition numbers of the current weapon.
#include "cl_dll/ammo/ammo.h"
#include "cl_dll/ammo/ammo_history.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "public/float_to_int.h"

namespace {

// Numbers are drawn even when zero, and padded to three digits.
constexpr int kNumberFlags = DrawUtils::DHN_DRAWZERO | DrawUtils::DHN_3DIGITS;

int Height(const wrect_t &rc)
{
	return rc.bottom - rc.top;
}

int Width(const wrect_t &rc)
{
	return rc.right - rc.left;
}

}  // namespace

// The stored alpha is always 255, whatever the caller passes.
void CHudAmmo::SetCrosshair(HSPRITE hspr, wrect_t rc, int r, int g, int b)
{
	m_hStaticSpr = hspr;
	m_rcStaticRc = rc;
	m_staticRgba[0] = static_cast<unsigned char>(r);
	m_staticRgba[1] = static_cast<unsigned char>(g);
	m_staticRgba[2] = static_cast<unsigned char>(b);
	m_staticRgba[3] = 255;
}

// Drawn only outside spectator modes or in mode 4; centred by its rectangle, so a 24-pixel-wide
// sprite on a 640-wide screen starts at x 308.
void CHudAmmo::DrawSpriteCrosshair()
{
	if ((g_iUser1 != 0 && g_iUser1 != 4) || m_hStaticSpr == 0)
		return;
	const int x = (gHUD.m_scrinfo.iWidth + m_rcStaticRc.left - m_rcStaticRc.right) / 2;
	const int y = (gHUD.m_scrinfo.iHeight + m_rcStaticRc.top - m_rcStaticRc.bottom) / 2;
	gEngfuncs.pfnSPR_Set(m_hStaticSpr, m_staticRgba[0], m_staticRgba[1], m_staticRgba[2]);
	gEngfuncs.pfnSPR_DrawHoles(0, x, y, &m_rcStaticRc);
}

int CHudAmmo::Draw(float flTime)
{
	// At a field of view of 40 or less the zoomed sprite is set again every frame, and it is drawn
	// even when HIDEHUD_CROSSHAIR is set.
	if (gHUD.m_iFOV <= 40)
	{
		if (m_pWeapon)
		{
			SetCrosshair(m_pWeapon->hZoomedCrosshair, m_pWeapon->rcZoomedCrosshair, 255, 255, 255);
			DrawSpriteCrosshair();
		}
	}
	else if (!(gHUD.m_iHideHUDDisplay & HIDEHUD_CROSSHAIR))
	{
		DrawCrosshair();
		DrawSpriteCrosshair();
	}

	// Without the suit bit, the selection, the history and the ammunition numbers are all skipped.
	if (!(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << WEAPON_SUIT)))
		return 1;
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_ALL))
		return 1;

	DrawWList(flTime);
	gHR.DrawAmmoHistory(flTime);
	DrawAmmoNumbers();
	return 1;
}

void CHudAmmo::DrawAmmoNumbers()
{
	const WEAPON *pw = m_pWeapon;
	if (pw == nullptr || (pw->iAmmoType < 0 && pw->iAmmo2Type < 0))
		return;

	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	const int fh = gHUD.m_iFontHeight;
	const int ammoWidth = Width(gHUD.GetSpriteRect(gHUD.m_HUD_number_0));

	// Brightness is taken before the fade decays.
	const int a = Q_TruncateToInt(m_fFade > 100.0f ? m_fFade : 100.0f);
	// The fade loses 20 per second, so from 200 it reaches 100 after 5 seconds; brightness never
	// drops below 100.
	if (m_fFade > 0.0f)
		m_fFade -= static_cast<float>(gHUD.m_flTimeDelta * 20.0);
	const HudColor full = HUD_ScaledColor(), dimmed = HUD_ScaledColor(a);
	const int r = dimmed.r, g = dimmed.g, b = dimmed.b;

	// The baseline sits one and a half font heights above the bottom edge.
	int y = H - fh - fh / 2;
	if (pw->iAmmoType > 0)
	{
		const int iconWidth = Width(pw->rcAmmo);
		int x;
		// With a magazine the row holds clip, a thin bar and reserve, so it starts four digit
		// widths further left than a row with only the reserve.
		if (pw->iClip >= 0)
		{
			x = W - 8 * ammoWidth - iconWidth;
			x = DrawUtils::DrawHudNumber(x, y, kNumberFlags, pw->iClip, r, g, b);
			gEngfuncs.pfnFillRGBA(x + ammoWidth / 2, y, ammoWidth / 10, fh, full.r, full.g, full.b, a);
			x += ammoWidth / 2 + ammoWidth / 10 + ammoWidth / 2;
			x = DrawUtils::DrawHudNumber(x, y, kNumberFlags, gWR.CountAmmo(pw->iAmmoType), r, g, b);
		}
		else
		{
			x = W - 4 * ammoWidth - iconWidth;
			x = DrawUtils::DrawHudNumber(x, y, kNumberFlags, gWR.CountAmmo(pw->iAmmoType), r, g, b);
		}
		gEngfuncs.pfnSPR_Set(pw->hAmmo, r, g, b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x, y - Height(pw->rcAmmo) / 8, &pw->rcAmmo);
	}

	// The secondary count gets a row above the first, and only while the player has some.
	if (pw->iAmmo2Type > 0 && gWR.CountAmmo(pw->iAmmo2Type) > 0)
	{
		y -= fh + fh / 4;
		int x = W - 4 * ammoWidth - Width(pw->rcAmmo2);
		x = DrawUtils::DrawHudNumber(x, y, kNumberFlags, gWR.CountAmmo(pw->iAmmo2Type), r, g, b);
		gEngfuncs.pfnSPR_Set(pw->hAmmo2, r, g, b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x, y - Height(pw->rcAmmo2) / 8, &pw->rcAmmo2);
	}
}
