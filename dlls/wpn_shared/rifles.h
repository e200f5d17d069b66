// Automatic rifles, submachine guns and the machine gun: they fire while the attack
// button is held, each shot less accurate than the last until the trigger is released.
// The Famas fires 3-round bursts, the M4A1 takes a silencer, the AUG and SG552 zoom.
#pragma once

#include "dlls/weapons.h"

// These are the animation indices given to SendWeaponAnim. Most weapons here use idle 0, reload 1
// and draw 2, while the M249 and M4A1 number theirs higher.
enum ak47_e
{
	AK47_IDLE1 = 0,
	AK47_RELOAD = 1,
	AK47_DRAW = 2
};

// This primary-slot rifle has no SecondaryAttack override, so the secondary button keeps the base
// class's handling; the same holds for the Galil, M249, MAC10, MP5N, P90, TMP and UMP45.
class CAK47 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The carried speed cap is a fixed 221, whatever the player is doing.
	float GetMaxSpeed() override { return 221.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	// Returning 1 puts the weapon on timers counted as seconds from now and tested against 0, like
	// every weapon in these files.
	BOOL UseDecrement() override { return 1; }

	void AK47Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireAK47 = 0;
};

enum aug_e
{
	AUG_IDLE1 = 0,
	AUG_RELOAD = 1,
	AUG_DRAW = 2
};

// Alongside the automatic fire, this class declares SecondaryAttack, which is the zoom described
// in the file comment.
class CAUG : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is 240, shared with the Famas and the Galil; unlike the SG552's cap, it does not
	// change with the zoom.
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void AUGFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireAug = 0;
};

enum famas_e
{
	FAMAS_IDLE1 = 0,
	FAMAS_RELOAD = 1,
	FAMAS_DRAW = 2
};

class CFamas : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	// The extra flag bFireBurst lets one fire routine serve both the held-trigger mode and the
	// 3-round burst.
	void FamasFire(float flSpread, float flCycleTime, BOOL fUseAutoAim, BOOL bFireBurst);

	int m_iShell = 0;
	int iShellOn = 0;
};

enum galil_e
{
	GALIL_IDLE1 = 0,
	GALIL_RELOAD = 1,
	GALIL_DRAW = 2
};

class CGalil : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void GalilFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireGalil = 0;
};

enum m249_e
{
	M249_IDLE1 = 0,
	M249_RELOAD = 3,
	M249_DRAW = 4
};

class CM249 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// At 220, the machine gun has the lowest fixed cap in this file.
	float GetMaxSpeed() override { return 220.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void M249Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireM249 = 0;
};

// The unsilenced animations mirror the silenced ones: idle 0/7, reload 4/11, draw 5/12, with
// attach at 6 and detach at 13.
enum m4a1_e
{
	M4A1_IDLE = 0,
	M4A1_RELOAD = 4,
	M4A1_DRAW = 5,
	M4A1_ATTACH_SILENCER = 6,
	M4A1_UNSIL_IDLE = 7,
	M4A1_UNSIL_RELOAD = 11,
	M4A1_UNSIL_DRAW = 12,
	M4A1_DETACH_SILENCER = 13
};

class CM4A1 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is 230, with or without the silencer.
	float GetMaxSpeed() override { return 230.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void M4A1Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);
	// Reads the WPNSTATE_M4A1_SILENCED bit of m_iWeaponState, so the silencer's state is kept in
	// the shared weapon state and not in a member here.
	bool Silenced() const { return (m_iWeaponState & WPNSTATE_M4A1_SILENCED) != 0; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireM4A1 = 0;
};

enum mac10_e
{
	MAC10_IDLE1 = 0,
	MAC10_RELOAD = 1,
	MAC10_DRAW = 2
};

class CMAC10 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The MAC10, MP5N, TMP and UMP45 all cap the speed at 250, while the P90 caps it at 245.
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void MAC10Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireMAC10 = 0;
};

enum mp5n_e
{
	MP5N_IDLE1 = 0,
	MP5N_RELOAD = 1,
	MP5N_DRAW = 2
};

class CMP5N : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void MP5NFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireMP5N = 0;
};

enum p90_e
{
	P90_IDLE1 = 0,
	P90_RELOAD = 1,
	P90_DRAW = 2
};

class CP90 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 245.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void P90Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireP90 = 0;
};

enum sg552_e
{
	SG552_IDLE1 = 0,
	SG552_RELOAD = 1,
	SG552_DRAW = 2
};

class CSG552 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	// The cap is read on every call: 235 while m_iFOV is 90 and 200 at any other field of view, so
	// a zoomed player is held to the lower cap.
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 235.0f : 200.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	// The zoom described in the file comment; the field of view it changes also feeds GetMaxSpeed.
	void SecondaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void SG552Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireSG552 = 0;
};

enum tmp_e
{
	TMP_IDLE1 = 0,
	TMP_RELOAD = 1,
	TMP_DRAW = 2
};

class CTMP : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void TMPFire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireTMP = 0;
};

enum ump45_e
{
	UMP45_IDLE1 = 0,
	UMP45_RELOAD = 1,
	UMP45_DRAW = 2
};

class CUMP45 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void PrimaryAttack() override;
	void Reload() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	void UMP45Fire(float flSpread, float flCycleTime, BOOL fUseAutoAim);

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireUMP45 = 0;
};
