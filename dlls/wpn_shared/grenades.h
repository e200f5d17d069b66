// The hand grenades: pressing the attack button pulls the pin, releasing it lets the
// idle throw the grenade once the pin-pull animation has had its time. The client
// predicts the animations, the radio call, the count and the timers; the grenade itself
// is the server's. All three can be carried with a shield.
//
//   ready (start 0, release -1) -> pin pulled, button held (start = now, release 0)
//   -> released (release = now, first idle) -> thrown (start 0) -> redraw or retire
#pragma once

#include "dlls/weapons.h"

enum hegrenade_e
{
	HEGRENADE_IDLE = 0,
	HEGRENADE_PULLPIN,
	HEGRENADE_THROW,
	HEGRENADE_DRAW
};

enum flashbang_e
{
	FLASHBANG_IDLE = 0,
	FLASHBANG_PULLPIN,
	FLASHBANG_THROW,
	FLASHBANG_DRAW
};

enum smokegrenade_e
{
	SMOKEGRENADE_IDLE = 0,
	SMOKEGRENADE_PINPULL,
	SMOKEGRENADE_THROW,
	SMOKEGRENADE_DRAW
};

// With a shield, the same for the three.
enum shieldgren_e
{
	SHIELDREN_IDLE = 4,
	SHIELDREN_UP,
	SHIELDREN_DOWN
};

class CHEGrenade : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL CanDeploy() override { return PrimaryReserve() != 0; }
	BOOL CanDrop() override { return 0; }
	BOOL Deploy() override;
	// Not between the pin pull and the throw.
	BOOL CanHolster() override { return m_flStartThrow == 0; }
	void Holster(int skiplocal = 0) override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return GRENADE_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	bool ShieldSecondaryFire(int iUpAnim, int iDownAnim);
	void SetPlayerShieldAnim() { SetShieldAnimExtension("shieldgren"); }
	void ResetPlayerShieldAnim() { ResetShieldAnimExtension("shieldgren"); }

	unsigned short m_usCreateExplosion = 0;
};

class CFlashbang : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override {}
	int GetItemInfo(ItemInfo *p) override;
	BOOL CanDeploy() override { return PrimaryReserve() != 0; }
	BOOL CanDrop() override { return 0; }
	BOOL Deploy() override;
	void Holster(int skiplocal = 0) override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return GRENADE_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	bool ShieldSecondaryFire(int iUpAnim, int iDownAnim);
	void SetPlayerShieldAnim() { SetShieldAnimExtension("shieldgren"); }
	void ResetPlayerShieldAnim() { ResetShieldAnimExtension("shieldgren"); }
};

class CSmokeGrenade : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL CanDeploy() override { return PrimaryReserve() != 0; }
	BOOL CanDrop() override { return 0; }
	BOOL Deploy() override;
	void Holster(int skiplocal = 0) override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return GRENADE_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	bool ShieldSecondaryFire(int iUpAnim, int iDownAnim);
	void SetPlayerShieldAnim() { SetShieldAnimExtension("shieldgren"); }
	void ResetPlayerShieldAnim() { ResetShieldAnimExtension("shieldgren"); }

	unsigned short m_usCreateSmoke = 0;
};
