// Shotguns: each class's identity, item and resource tables, spawning,
// deploying and idling. Their attacks and reloads are still the base's empty ones.
#pragma once

#include "cl_dll/weapons/weapons.h"

enum m3_e
{
	M3_IDLE = 0,
	M3_DRAW = 6
};

class CM3 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 230.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	float m_flPumpTime = 0.0f;  // seconds
	unsigned short m_usFireM3 = 0;
};

enum xm1014_e
{
	XM1014_IDLE = 0,
	XM1014_DRAW = 6
};

class CXM1014 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	float m_flPumpTime = 0.0f;  // seconds
	unsigned short m_usFireXM1014 = 0;
};
