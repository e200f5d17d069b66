// Pistols: one shot per trigger pull, an accuracy that recovers with the time between
// shots, and (all but the dual pistols) a shield. The GLOCK18 fires 3-round bursts, the
// USP takes a silencer, the dual pistols fire left and right in turn.
#pragma once

#include "dlls/weapons.h"

// The animations of the pistols carried with a shield, where a class names none of its own.
enum shieldgun_e
{
	// These are the animation indices of a pistol carried with a shield. The GLOCK18, P228 and USP
	// shield enums below repeat the numbers 5 to 8 under their own names, each with its reload at
	// 4.
	SHIELDGUN_DRAW = 5,
	SHIELDGUN_DRAWN_IDLE = 6,
	SHIELDGUN_UP = 7,
	SHIELDGUN_DOWN = 8
};

// Only the animation indices the code names are listed; the values in the gaps (1 to 3 here) are
// left unnamed.
enum deagle_e
{
	DEAGLE_IDLE1 = 0,
	DEAGLE_RELOAD = 4,
	DEAGLE_DRAW = 5
};

class CDEAGLE : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is the base class's m_fMaxSpeed, converted to float, so it follows that field; the
	// dual pistols and the USP return a fixed 250 instead.
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	// Returning 1 puts the weapon on timers that the shared fire code sets as seconds from now
	// (0.55 f, for instance) and tests against 0.
	BOOL UseDecrement() override { return 1; }

	void DEAGLEFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	// Holds the index of the fire event, the unsigned short that PistolShoot and PistolFire take
	// as their event.
	unsigned short m_usFireDeagle = 0;
};

enum elite_e
{
	ELITE_IDLE = 0,
	ELITE_IDLE_LEFTEMPTY = 1,
	ELITE_RELOAD = 14,
	ELITE_DRAW = 15
};

class CELITE : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void ELITEFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	// The dual pistols keep two fire events, one for each gun, because they fire left and right in
	// turn.
	unsigned short m_usFireELITE_LEFT = 0;
	unsigned short m_usFireELITE_RIGHT = 0;
};

enum fiveseven_e
{
	FIVESEVEN_IDLE = 0,
	FIVESEVEN_RELOAD = 4,
	FIVESEVEN_DRAW = 5
};

class CFiveSeven : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void FiveSevenFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	unsigned short m_usFireFiveSeven = 0;
};

enum glock18_e
{
	GLOCK18_IDLE1 = 0,
	GLOCK18_IDLE2 = 1,
	GLOCK18_IDLE3 = 2,
	GLOCK18_RELOAD = 7,
	GLOCK18_DRAW = 8,
	GLOCK18_DRAW2 = 11,
	GLOCK18_RELOAD2 = 12
};

enum glock18_shield_e
{
	GLOCK18_SHIELD_RELOAD = 4,
	GLOCK18_SHIELD_DRAW = 5,
	GLOCK18_SHIELD_IDLE = 6,
	GLOCK18_SHIELD_UP = 7,
	GLOCK18_SHIELD_DOWN = 8
};

class CGLOCK18 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void GLOCK18Fire(float flSpread, float flCycleTime, BOOL bFireBurst);

	int m_iShell = 0;
	// Chooses between single shots and the 3-round burst; GLOCK18Fire also receives this choice as
	// bFireBurst.
	bool m_bBurstFire = false;
};

enum p228_e
{
	P228_IDLE = 0,
	P228_RELOAD = 5,
	P228_DRAW = 6
};

enum p228_shield_e
{
	P228_SHIELD_RELOAD = 4,
	P228_SHIELD_DRAW = 5,
	P228_SHIELD_IDLE_UP = 6,
	P228_SHIELD_UP = 7,
	P228_SHIELD_DOWN = 8
};

class CP228 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void P228Fire(float flSpread, float flCycleTime, BOOL fUseSemi);

	int m_iShell = 0;
	unsigned short m_usFireP228 = 0;
};

enum usp_e
{
	USP_IDLE = 0,
	USP_RELOAD = 5,
	USP_DRAW = 6,
	// The UNSIL_ animations mirror the first set at an offset of 8: idle 0/8, reload 5/13, draw
	// 6/14, with attach at 7 and detach at 15.
	USP_ATTACH_SILENCER = 7,
	USP_UNSIL_IDLE = 8,
	USP_UNSIL_RELOAD = 13,
	USP_UNSIL_DRAW = 14,
	USP_DETACH_SILENCER = 15
};

enum usp_shield_e
{
	USP_SHIELD_RELOAD = 4,
	USP_SHIELD_DRAW = 5,
	USP_SHIELD_UP_IDLE = 6,
	USP_SHIELD_UP = 7,
	USP_SHIELD_DOWN = 8
};

class CUSP : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is a fixed 250, with or without the silencer or a shield.
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PISTOL_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void USPFire(float flSpread, float flCycleTime, BOOL fUseSemi);
	// Returns true when the WPNSTATE_USP_SILENCED bit of m_iWeaponState is set, so the silencer's
	// state lives in that shared bit field rather than in a member of this class.
	bool Silenced() const { return (m_iWeaponState & WPNSTATE_USP_SILENCED) != 0; }

	int m_iShell = 0;
	unsigned short m_usFireUSP = 0;
};
