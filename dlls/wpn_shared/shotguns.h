// Shotguns: buckshot, loaded one shell at a time. The M3 is pumped, the XM1014
// self-loading.
#pragma once

#include "dlls/weapons.h"

// These animation indices are passed as the ShotgunRules start, insert, pump and idle animations;
// the XM1014 uses the same numbers.
enum m3_e
{
	M3_IDLE = 0,
	M3_RELOAD = 3,
	M3_PUMP = 4,
	M3_START_RELOAD = 5,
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
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	// A shot that leaves shells in the tube sets this to pumpAfterShot, and ShotgunIdle clears it
	// once it goes negative.
	float m_flPumpTime = 0.0f;  // seconds
	unsigned short m_usFireM3 = 0;
};

enum xm1014_e
{
	XM1014_IDLE = 0,
	XM1014_RELOAD = 3,
	XM1014_PUMP = 4,
	XM1014_START_RELOAD = 5,
	XM1014_DRAW = 6
};

class CXM1014 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is 240, faster than the M3's 230.
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	float m_flPumpTime = 0.0f;  // seconds
	unsigned short m_usFireXM1014 = 0;
};
