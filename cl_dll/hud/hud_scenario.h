// The map-objective icon beside the round clock, flashing on the server's request, and
// the night-vision tint with its green light at the view point.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"
#include "engine/cvar.h"
#include "engine/records.h"

class CHudScenario : public CHudBase
{
public:
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_Scenario(const char *pszName, int iSize, void *pbuf);

	CClientSprite m_sprite;
	int m_iAlpha = 0;  // brightness 100..255
	int m_iFlashAlpha = 0;
	float m_fFlashRate = 0.0f;  // seconds between flashes; 0 = none
	float m_fNextFlash = 0.0f;
};

class CHudNVG : public CHudBase
{
public:
	int Init() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_NVGToggle(const char *pszName, int iSize, void *pbuf);
	void UserCmd_NVGAdjustUp();
	void UserCmd_NVGAdjustDown();

	int m_iAlpha = 110;  // tint alpha 30..220
	cvar_t *cl_fancy_nvg = nullptr;
	dlight_t *m_pLight = nullptr;  // the engine light kept alive

private:
	void EndLight();
};
