/*
 * Keeps up to four counters sent by the server, plus one icon, and draws them in the lower right
 * corner. Init hooks SecAmmoVal and SecAmmoIcon. Their handlers store a value or a HUD sprite
 * index in the fields that Draw reads every frame. A value message keeps the element active, and
 * resets the fade to 200, only while some counter is positive. Draw lowers the fade over time
 * toward a brightness floor of 100.
 */
#include "cl_dll/ammo/ammo_secondary.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_SecAmmoVal(const char *pszName, int iSize, void *pbuf)
{
	return gHUD.m_AmmoSecondary.MsgFunc_SecAmmoVal(pszName, iSize, pbuf);
}

int __MsgFunc_SecAmmoIcon(const char *pszName, int iSize, void *pbuf)
{
	return gHUD.m_AmmoSecondary.MsgFunc_SecAmmoIcon(pszName, iSize, pbuf);
}

int Width(const wrect_t &rc)
{
	return rc.right - rc.left;
}

}  // namespace

int CHudAmmoSecondary::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("SecAmmoVal", __MsgFunc_SecAmmoVal);
	gEngfuncs.pfnHookUserMsg("SecAmmoIcon", __MsgFunc_SecAmmoIcon);
	m_HUD_ammoicon = 0;
	// -1 marks a counter that was never sent, and Draw skips it.
	for (int &amount : m_iAmmoAmounts)
		amount = -1;
	Reset();
	return 1;
}

int CHudAmmoSecondary::VidInit()
{
	return 1;
}

void CHudAmmoSecondary::Reset()
{
	m_fFade = 0.0f;
}

int CHudAmmoSecondary::MsgFunc_SecAmmoVal(const char *pszName, int iSize, void *pbuf)
{
	if (iSize <= 0)
		return 1;
	BufferReader reader(pszName, pbuf, iSize);
	const int index = reader.ReadByte();
	// An index outside 0..3 is ignored instead of being stored.
	if (index < 0 || index >= MAX_SEC_AMMO_VALUES)
		return 1;
	m_iAmmoAmounts[index] = reader.ReadByte();
	m_iFlags |= HUD_ACTIVE;

	// Only positive counters are summed, so if every counter is 0 or -1 the element is switched
	// off.
	int total = 0;
	for (int amount : m_iAmmoAmounts)
	{
		if (amount > 0)
			total += amount;
	}
	if (total != 0)
		m_fFade = 200.0f;
	else
		m_iFlags &= ~HUD_ACTIVE;
	return 1;
}

int CHudAmmoSecondary::MsgFunc_SecAmmoIcon(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	m_HUD_ammoicon = gHUD.GetSpriteIndex(reader.ReadString());
	return 1;
}

int CHudAmmoSecondary::Draw(float flTime)
{
	if (gHUD.m_iHideHUDDisplay & (HIDEHUD_WEAPONS | HIDEHUD_ALL))
		return 1;

	// A fade of 200 draws at brightness 200, and below 100 it stays at 100, so the numbers dim but
	// never vanish.
	const int a = Q_TruncateToInt(m_fFade > 100.0f ? m_fFade : 100.0f);
	if (m_fFade > 0.0f)
		m_fFade -= static_cast<float>(gHUD.m_flTimeDelta * 20.0);
	const HudColor color = HUD_ScaledColor(a);
	const int r = color.r, g = color.g, b = color.b;

	const int ammoWidth = Width(gHUD.GetSpriteRect(gHUD.m_HUD_number_0));
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	// The reference rectangle: the icon's, the empty one for a missing icon, the digits'
	// without an icon.
	const wrect_t &reference = gHUD.GetSpriteRect(m_HUD_ammoicon > 0 || m_HUD_ammoicon == -1 ? m_HUD_ammoicon : gHUD.m_HUD_number_0);
	const int y = H - 4 * gHUD.m_iFontHeight + (reference.bottom - reference.top);

	int x;
	if (m_HUD_ammoicon != 0)
	{
		const wrect_t &icon = gHUD.GetSpriteRect(m_HUD_ammoicon);
		x = W - ammoWidth - Width(icon);
		gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_ammoicon), r, g, b);
		gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &icon);
	}
	else
	{
		x = W - 2 * ammoWidth;
	}

	// Counters are placed right to left, starting at index 3. For example, a value of 42 is two
	// digits wide and is placed half a digit further left. A bar a tenth of a digit wide then
	// follows every counter except index 0.
	for (int i = MAX_SEC_AMMO_VALUES - 1; i >= 0; --i)
	{
		const int v = m_iAmmoAmounts[i];
		if (v < 0)
			continue;
		const int width = v < 10 ? ammoWidth : (v < 100 ? 2 * ammoWidth : 3 * ammoWidth);
		x -= ammoWidth / 2 + width;
		DrawUtils::DrawHudNumber(x, y, DrawUtils::DHN_DRAWZERO, v, r, g, b);
		if (i != 0)
		{
			x -= ammoWidth / 2;
			gEngfuncs.pfnFillRGBA(x, y, ammoWidth / 10, gHUD.m_iFontHeight, r, g, b, a);
		}
	}
	return 1;
}
