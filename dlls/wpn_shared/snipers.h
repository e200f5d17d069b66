// Sniper rifles: a telescopic sight stepped through two zoom levels that slows the player
// and makes the shot accurate. The AWP and SCOUT are bolt-action, the G3SG1 and SG550
// self-loading.
#pragma once

#include "dlls/weapons.h"

// The view-model sequence numbers the AWP code sends; only the idle, reload and draw sequences are
// named.
enum awp_e
{
	AWP_IDLE = 0,
	AWP_RELOAD = 4,
	AWP_DRAW = 5
};

class CAWP : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// Any field of view other than 90 counts as scoped, so the carrier drops from 210 to 150 units
	// while zoomed; for example, a FOV of 40 gives 150.
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 210.0f : 150.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	// Returns 1, which the shared deploy and idle helpers pass on to DefaultDeploy and
	// SendWeaponAnim.
	BOOL UseDecrement() override { return 1; }

	// PrimaryAttack hands in the computed spread and the cycle time from the spread record, and
	// always passes 0 for fUseAutoAim.
	void AWPFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	// Precache sets it to 0 each time it runs.
	int m_iShell = 0;
	// The handle returned when Precache precaches the AWP's fire event; AWPFire plays the shot
	// through it, so Precache must run first.
	unsigned short m_usFireAWP = 0;
};

// As with the AWP, only the idle, reload and draw sequences are named.
enum g3sg1_e
{
	G3SG1_IDLE = 0,
	G3SG1_RELOAD = 3,
	G3SG1_DRAW = 4
};

class CG3SG1 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 210.0f : 150.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void G3SG1Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	unsigned short m_usFireG3SG1 = 0;
};

enum scout_e
{
	SCOUT_IDLE = 0,
	SCOUT_RELOAD = 3,
	SCOUT_DRAW = 4
};

class CSCOUT : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The SCOUT is the lightest of the four: 260 unscoped and 220 zoomed, against 210 and 150 for
	// the others.
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 260.0f : 220.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void SCOUTFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	unsigned short m_usFireScout = 0;
};

enum sg550_e
{
	SG550_IDLE = 0,
	SG550_RELOAD = 3,
	SG550_DRAW = 4
};

class CSG550 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 210.0f : 150.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void SG550Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	unsigned short m_usFireSG550 = 0;
};
