// The armour icon and value beside the health: the full suit picture with its empty part
// drawn over it down to the armour left.
#pragma once

#include "cl_dll/cl_util.h"
#include "cl_dll/hud_base.h"

enum armortype_t
{
	Vest = 0,
	VestHelm = 1
};

class CHudBattery : public CHudBase
{
public:
	~CHudBattery() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;

	int MsgFunc_Battery(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ArmorType(const char *pszName, int iSize, void *pbuf);

	// The sprite pair of the armour kind; any kind but the helmet draws as the vest.
	armortype_t DrawnArmorType() const { return m_enArmorType == VestHelm ? VestHelm : Vest; }

	int m_enArmorType = Vest;  // as received
	CClientSprite m_hEmpty[2];
	CClientSprite m_hFull[2];
	int m_iBat = 0;  // -1 = none
	float m_fFade = 0.0f;
	int m_iHeight = 0;  // of "suit_full"
};
