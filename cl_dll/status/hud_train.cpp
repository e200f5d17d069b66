/*
 * Shows the train speed setting from the Train message as one frame of a sprite that is loaded on
 * the first draw.
 */
#include "cl_dll/status/hud_train.h"

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"

namespace {

int __MsgFunc_Train(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Train.MsgFunc_Train(pszName, iSize, pbuf); }

}  // namespace

int CHudTrain::Init()
{
	gEngfuncs.pfnHookUserMsg("Train", __MsgFunc_Train);
	m_iPos = 0;
	m_iFlags = 0;
	gHUD.AddHudElem(this);
	return 1;
}

int CHudTrain::VidInit()
{
	m_hSprite = 0;
	return 1;
}

int CHudTrain::MsgFunc_Train(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// A non-zero position turns the element on and 0 turns it off.
	m_iPos = reader.ReadByte();
	if (m_iPos)
		m_iFlags |= HUD_ACTIVE;
	else
		m_iFlags &= ~HUD_ACTIVE;
	return 1;
}

int CHudTrain::Draw(float flTime)
{
	// VidInit zeroes the handle, so the sprite is loaded again after each video init, and this
	// happens even while the position is 0.
	if (!m_hSprite)
	{
		char path[64];
		Q_snprintf(path, sizeof(path), "sprites/%d_train.spr", 640);
		m_hSprite = gEngfuncs.pfnSPR_Load(path);
	}
	if (!m_iPos)
		return 1;

	const HudColor color = HUD_ScaledColor();
	gEngfuncs.pfnSPR_Set(m_hSprite, color.r, color.g, color.b);
	const int x = gHUD.m_scrinfo.iWidth / 3 + gEngfuncs.pfnSPR_Width(m_hSprite, 0) / 4;
	const int y = gHUD.m_scrinfo.iHeight - gEngfuncs.pfnSPR_Height(m_hSprite, 0) - gHUD.m_iFontHeight;
	// Position 1 draws frame 0, so each position shows the frame one below it.
	gEngfuncs.pfnSPR_DrawAdditive(m_iPos - 1, x, y, nullptr);
	return 1;
}
