/*
 * Draws night vision while the element is active: a green tint over the whole screen whose alpha
 * the adjust commands move in steps of 20 within 30..220, plus a green dynamic light at the
 * player's origin with a random radius of 750 to 800. With cl_fancy_nvg set, Draw allocates a
 * fresh light each frame that dies 0.1 seconds later; otherwise it keeps one light in m_pLight,
 * moves it each frame and allocates a new one only when that light has expired. A "NVGToggle"
 * message and Reset end the kept light through EndLight.
 */
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_scenario.h"
#include "cl_dll/parsemsg.h"
#include "engine/dlight.h"
#include "engine/efx_api.h"

namespace {

int __MsgFunc_NVGToggle(const char *pszName, int iSize, void *pbuf) { return gHUD.m_NVG.MsgFunc_NVGToggle(pszName, iSize, pbuf); }
void __CmdFunc_NVGAdjustUp() { gHUD.m_NVG.UserCmd_NVGAdjustUp(); }
void __CmdFunc_NVGAdjustDown() { gHUD.m_NVG.UserCmd_NVGAdjustDown(); }

dlight_t *AllocLight()
{
	efx_api_t *efx = gEngfuncs.pEfxAPI;
	return efx != nullptr && efx->CL_AllocDlight != nullptr ? efx->CL_AllocDlight(0) : nullptr;
}

void PlaceLight(dlight_t *light)
{
	for (int i = 0; i < 3; ++i)
		light->origin[i] = gHUD.m_vecOrigin[i];
	light->radius = static_cast<float>(gEngfuncs.pfnRandomLong(750, 800));
}

}  // namespace

int CHudNVG::Init()
{
	gEngfuncs.pfnHookUserMsg("NVGToggle", __MsgFunc_NVGToggle);
	gEngfuncs.pfnAddCommand("+nvgadjust", __CmdFunc_NVGAdjustUp);
	gEngfuncs.pfnAddCommand("-nvgadjust", __CmdFunc_NVGAdjustDown);
	gEngfuncs.pfnAddCommand("nvgadjustup", __CmdFunc_NVGAdjustUp);
	gEngfuncs.pfnAddCommand("nvgadjustdown", __CmdFunc_NVGAdjustDown);
	cl_fancy_nvg = gEngfuncs.pfnRegisterVariable("cl_fancy_nvg", "0", FCVAR_ARCHIVE);
	gHUD.AddHudElem(this);
	m_iFlags = 0;
	m_iAlpha = 110;
	return 0;
}

void CHudNVG::EndLight()
{
	// Setting the die time to 0 marks the light as expired for the engine.
	if (m_pLight != nullptr)
		m_pLight->die = 0.0f;
	m_pLight = nullptr;
}

void CHudNVG::Reset()
{
	m_iFlags = 0;
	EndLight();
}

int CHudNVG::MsgFunc_NVGToggle(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int on = reader.ReadByte();
	// A failed read turns night vision on.
	m_iFlags = reader.Bad() || on != 0 ? HUD_ACTIVE : 0;
	EndLight();
	return 1;
}

void CHudNVG::UserCmd_NVGAdjustUp()
{
	// For example 110 becomes 130, and 210 becomes 220 rather than 230.
	m_iAlpha = m_iAlpha + 20 < 220 ? m_iAlpha + 20 : 220;
}

void CHudNVG::UserCmd_NVGAdjustDown()
{
	m_iAlpha = m_iAlpha - 20 > 30 ? m_iAlpha - 20 : 30;
}

int CHudNVG::Draw(float flTime)
{
	if (gEngfuncs.IsSpectateOnly())
		return 1;
	gEngfuncs.pfnFillRGBABlend(0, 0, gHUD.m_scrinfo.iWidth, gHUD.m_scrinfo.iHeight, 50, 225, 50, m_iAlpha);

	if (cl_fancy_nvg != nullptr && cl_fancy_nvg->value != 0.0f)
	{
		// This path never touches m_pLight, so a kept light from the other path lingers until its
		// own die time.
		if (dlight_t *light = AllocLight())
		{
			PlaceLight(light);
			light->color = {50, 255, 50};
			light->die = flTime + 0.1f;
		}
		return 1;
	}
	if (m_pLight == nullptr || flTime > m_pLight->die)
	{
		m_pLight = AllocLight();
		if (m_pLight == nullptr)
			return 1;
		m_pLight->color = {50, 255, 50};
		// The light is kept for 9999 seconds and ended by EndLight instead.
		m_pLight->die = flTime + 9999.0f;
	}
	PlaceLight(m_pLight);
	return 1;
}
