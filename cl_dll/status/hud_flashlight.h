// The flashlight icon in the upper right corner: empty picture, the beam while it is on,
// and the charge as the right-hand part of the full picture.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"

class CHudFlashlight : public CHudBase
{
public:
	~CHudFlashlight() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_Flashlight(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_FlashBat(const char *pszName, int iSize, void *pbuf);

	CClientSprite m_hSprite1;  // "flash_empty"
	CClientSprite m_hSprite2;  // "flash_full"
	CClientSprite m_hBeam;     // "flash_beam"
	float m_flBat = 0.0f;      // 1.0 = full
	int m_iBat = 0;
	int m_fOn = 0;
	float m_fFade = 0.0f;
	int m_iWidth = 0;  // of "flash_empty"

private:
	void SetCharge(int charge);
};
